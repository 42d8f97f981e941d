#pragma once

#include <QString>
#include <QTextStream>

// `tachora gallery`: the cards the gallery's grid shows, in order, as JSON.
int runGalleryCommand(QTextStream &out, QTextStream &err);

// `tachora submit-photo --description TEXT --image FILE`: submits a photo through the screens
// (gallery, add, description, upload, photo library, FILE) and prints the alert shown at the end.
int runSubmitPhotoCommand(const QString &description, const QString &imageFile, QTextStream &out, QTextStream &err);
