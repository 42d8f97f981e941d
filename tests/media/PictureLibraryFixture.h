#pragma once

#include "platform/media/picker/PhotoLibraryFolder.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

// A small photo library for the picker to open instead of the user's pictures: a folder with a
// picture in it, two pictures of different sizes and a damaged photo, which is plain text.
// `folder` makes it there (a fixed path keeps what a reference picture shows the same from run
// to run); by default it lives in a temporary folder.
class PictureLibraryFixture
{
public:
    explicit PictureLibraryFixture(const QString &folder = {}) : m_path(folder.isEmpty() ? m_temporary.path() : folder)
    {
        QDir(m_path).removeRecursively();
        QDir(m_path).mkpath(QStringLiteral("Holidays"));
        writePicture(QStringLiteral("Holidays/beach.png"), QSize(90, 60), Qt::darkYellow);
        writePicture(QStringLiteral("a.png"), QSize(120, 80), Qt::darkBlue);
        writePicture(QStringLiteral("b.png"), QSize(60, 90), Qt::darkGreen);
        QFile damaged(at(QStringLiteral("broken.jpg")));
        if (damaged.open(QIODevice::WriteOnly))
            damaged.write("not a photo");
        PhotoLibraryFolder::setPath(m_path);
    }
    ~PictureLibraryFixture()
    {
        PhotoLibraryFolder::setPath({});
        if (m_path != m_temporary.path())
            QDir(m_path).removeRecursively();
    }

    QString path() const { return m_path; }
    QString at(const QString &name) const { return QDir(m_path).filePath(name); }

private:
    void writePicture(const QString &name, QSize size, QColor colour) const
    {
        QImage image(size, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, size.width(), size.height());
        gradient.setColorAt(0, colour.lighter(160));
        gradient.setColorAt(1, colour);
        painter.fillRect(image.rect(), gradient);
        painter.end();
        image.save(at(name), "PNG");
    }

    QTemporaryDir m_temporary;
    QString m_path;
};
