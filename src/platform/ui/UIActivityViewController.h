#pragma once

#include "UIViewController.h"

#include <QImage>
#include <QStringList>

// The share sheet: offers what can be done with the shared items (a picture, a text, an
// address) and reports the chosen activity, or none when the user cancels.
class UIActivityViewController : public UIViewController
{
    Q_OBJECT
    Q_PROPERTY(QStringList activities READ activities CONSTANT)
    Q_PROPERTY(QString summary READ summary CONSTANT)

public:
    using Completion = std::function<void(const QString &activity, bool completed)>;

    UIActivityViewController(QImage image, QString text, QObject *parent = nullptr);
    QString controllerKind() const override { return QStringLiteral("activity"); }

    QStringList activities() const;
    QString summary() const;
    void setCompletion(Completion completion) { m_completion = std::move(completion); }
    // Where "Save Image" writes; the renderer asks the user, the default is the pictures folder.
    void setSavePath(const QString &path) { m_savePath = path; }

    Q_INVOKABLE void userDidChoose(const QString &activity);
    Q_INVOKABLE void userDidCancel();

private:
    bool perform(const QString &activity);
    void finish(const QString &activity, bool completed);

    QImage m_image;
    QString m_text;
    QString m_savePath;
    Completion m_completion;
};
