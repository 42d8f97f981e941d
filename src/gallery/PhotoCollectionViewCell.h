#pragma once

#include "LiveImage.h"

#include "platform/ui/UIReusableCell.h"

class UIImageView;
class UILabel;

// A card of the gallery: the photo above its description, with rounded corners and a soft
// shadow.
class PhotoCollectionViewCell : public UICollectionViewCell
{
    Q_OBJECT
public:
    static const QString ReuseIdentifier;

    explicit PhotoCollectionViewCell(QObject *parent = nullptr);

    UIView *contentView;
    UIImageView *photoImageView;
    UILabel *examDesc;

    // Shows the record: its picture through the image loader, its description.
    void fill(const LiveImage &record);
};
