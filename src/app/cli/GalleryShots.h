#pragma once

class MapViewController;

// The photo screens for `tachora shots`, opened from the map screen as a user would.
namespace GalleryShots {

void emptyGallery(MapViewController *map);
// Stores a few approved photos of our own making first.
void galleryWithCards(MapViewController *map);
void submission(MapViewController *map);
void sourceChooser(MapViewController *map);
void fullScreenViewer(MapViewController *map);
// "Take a photo" on a machine without a camera.
void noCamera(MapViewController *map);
// A photo this installation sent that waits for approval, over the approved ones.
void waitingForApproval(MapViewController *map);
// The photo library, opened from the source chooser on a folder of sample pictures.
void photoLibrary(MapViewController *map);

}
