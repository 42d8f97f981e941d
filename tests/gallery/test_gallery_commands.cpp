/*
 * Drives the tachora command line through the life of a photo: submit, list, approve or reject,
 * and show in the gallery. Each command is a separate run, and the runs are tied together only by
 * the directory m_dir, which holds the stored data. That directory lives as long as the test
 * object, so records left by one test are still there in the next. Qt Test runs the slots in the
 * order they are declared, and the first test counts on an empty store.
 */
#include "support/TachoraRun.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Submitting, moderating and viewing photos from the command line, end to end.
class GalleryCommandsTest : public QObject
{
    Q_OBJECT
private slots:
    void submittedPhotoShowsAfterApproval();
    void rejectRemovesRecordAndPicture();
    void rejectKeepsPicturesItMayNotDelete_data();
    void rejectKeepsPicturesItMayNotDelete();
    void badArgumentsAreRefused_data();
    void badArgumentsAreRefused();

private:
    TachoraRun tachora(const QStringList &arguments) { return runTachora(m_dir.path(), arguments); }

    // Each call writes the same small picture to the same path again, so the file can be submitted
    // any number of times.
    QString picture()
    {
        const QString file = QDir(m_dir.path()).filePath("photo.png");
        QImage image(24, 16, QImage::Format_RGB32);
        image.fill(Qt::darkRed);
        image.save(file);
        return file;
    }

    // Lists the records that wait for a decision. If the command fails, the result is an array
    // with one text in it, so a check for an empty list cannot pass by accident. That text also
    // yields an empty object, so checks on a record's fields fail too.
    QJsonArray pending()
    {
        const TachoraRun list = tachora({"moderate", "list"});
        return list.status == 0 ? QJsonDocument::fromJson(list.out).array() : QJsonArray{QString("failed")};
    }

    QTemporaryDir m_dir;
};

void GalleryCommandsTest::submittedPhotoShowsAfterApproval()
{
    const TachoraRun submit = tachora({"submit-photo", "--description", "Sunset at the pier", "--image", picture()});
    QVERIFY2(submit.status == 0, submit.err.constData());
    QCOMPARE(QJsonDocument::fromJson(submit.out).object().value("title").toString(), QString("Success"));

    const QJsonArray waiting = pending();
    // This count holds because no earlier test has submitted anything.
    QCOMPARE(waiting.size(), 1);
    const QJsonObject record = waiting.first().toObject();
    QCOMPARE(record.value("message").toString(), QString("Sunset at the pier"));
    // The record exists but is not approved yet, so the gallery must still be empty.
    QCOMPARE(tachora({"gallery"}).out, QByteArray("[]"));

    QCOMPARE(tachora({"moderate", "approve", record.value("key").toString()}).status, 0);
    QCOMPARE(pending().size(), 0);
    const QJsonArray cards = QJsonDocument::fromJson(tachora({"gallery"}).out).array();
    QCOMPARE(cards.size(), 1);
    QCOMPARE(cards.first().toObject().value("message").toString(), QString("Sunset at the pier"));
    // Approving must not touch the other fields, so the time and the address are compared with
    // those of the pending record.
    QCOMPARE(cards.first().toObject().value("time").toString(), record.value("time").toString());
    QCOMPARE(cards.first().toObject().value("URL").toString(), record.value("URL").toString());
}

void GalleryCommandsTest::rejectRemovesRecordAndPicture()
{
    QCOMPARE(tachora({"submit-photo", "--description", "Blurry", "--image", picture()}).status, 0);
    const QJsonArray waiting = pending();
    QVERIFY(!waiting.isEmpty());
    // The test before this one leaves nothing pending, so the last record is the one just
    // submitted.
    const QJsonObject record = waiting.last().toObject();
    const QString file = QUrl(record.value("URL").toString()).toLocalFile();
    // The picture has to be there first, or its absence after the rejection would prove nothing.
    QVERIFY(QFileInfo::exists(file));
    const TachoraRun reject = tachora({"moderate", "reject", record.value("key").toString()});
    QCOMPARE(reject.status, 0);
    QCOMPARE(QJsonDocument::fromJson(reject.out).object().value("picture").toString(), QString("deleted"));
    QVERIFY(!QFileInfo::exists(file));
    QCOMPARE(pending().size(), waiting.size() - 1);
    // The record is gone after the first rejection, so the same key now fails with status 1.
    QCOMPARE(tachora({"moderate", "reject", record.value("key").toString()}).status, 1);
}

void GalleryCommandsTest::rejectKeepsPicturesItMayNotDelete_data()
{
    // The real addresses exist only once the test has submitted a picture, so a row carries a name
    // that the test looks up in its own table.
    QTest::addColumn<QString>("spamAddress"); // how the spam names a picture
    QTest::addColumn<QString>("reason");
    QTest::newRow("an approved record's picture") << "victim"
                                                  << "shows it too";
    QTest::newRow("the same picture spelled otherwise") << "victim respelled"
                                                        << "shows it too";
    QTest::newRow("a store file outside the photo folder") << "outside"
                                                           << "photo folder";
}

// A spammer copies someone's picture address into a pending record of their own; rejecting the
// spam removes that record only.
void GalleryCommandsTest::rejectKeepsPicturesItMayNotDelete()
{
    QFETCH(QString, spamAddress);
    QFETCH(QString, reason);
    // Approved victims of earlier rows stay in the shared store, so the row's name goes into the
    // description to make each victim easy to find.
    const QString description = "Victim " + spamAddress;
    QCOMPARE(tachora({"submit-photo", "--description", description, "--image", picture()}).status, 0);
    QJsonObject victim;
    for (const QJsonValue record : pending()) {
        if (record.toObject().value("message").toString() == description)
            victim = record.toObject();
    }
    QCOMPARE(tachora({"moderate", "approve", victim.value("key").toString()}).status, 0);
    const QString victimAddress = victim.value("URL").toString();
    // This file lies in the storage directory but not in the photo folder, so being in the store
    // alone must not be enough for deletion.
    const QString outside = QDir(m_dir.path()).filePath("storage/settings.png");
    // QFile::copy does not overwrite an existing file, which is why the test removes this one at
    // the end for the next row.
    QVERIFY(QFile::copy(picture(), outside));
    const QHash<QString, QString> addresses = {
        {"victim", victimAddress},
        {"victim respelled", QString(victimAddress).replace("/images/", "/images/../images/")},
        {"outside", QUrl::fromLocalFile(outside).toString()},
    };
    const QJsonObject spam{
        {"time", "01.01.2024 10:00"}, {"approve", "0"}, {"message", "spam"}, {"URL", addresses.value(spamAddress)}};
    // Writing to the database directly gets round submit-photo, which is how a record can name a
    // picture that was not submitted with it.
    QCOMPARE(tachora({"db", "set", "/Live/spam", QJsonDocument(spam).toJson(QJsonDocument::Compact)}).status, 0);

    const TachoraRun reject = tachora({"moderate", "reject", "spam"});
    QVERIFY2(reject.status == 0, reject.err.constData());
    const QJsonObject report = QJsonDocument::fromJson(reject.out).object();
    // Keeping the picture is not a failure: the command ends with status 0 and reports why the
    // file stayed.
    QCOMPARE(report.value("picture").toString(), QString("kept"));
    QVERIFY2(report.value("reason").toString().contains(reason), reject.out.constData());
    QVERIFY(QFileInfo::exists(QUrl(victimAddress).toLocalFile()));
    QVERIFY(QFileInfo::exists(outside));
    // A path without a value prints as null, so this shows that the spam record itself was
    // removed.
    QCOMPARE(tachora({"db", "get", "/Live/spam"}).out, QByteArray("null"));
    QVERIFY(tachora({"gallery"}).out.contains(description.toUtf8()));
    QFile::remove(outside);
}

void GalleryCommandsTest::badArgumentsAreRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    // Status 2 marks arguments that are refused as such, including an image path that does not
    // exist. Status 1 marks an approval that is well formed but names no record.
    QTest::newRow("moderate alone") << QStringList{"moderate"} << 2;
    QTest::newRow("approve without key") << QStringList{"moderate", "approve"} << 2;
    QTest::newRow("unknown action") << QStringList{"moderate", "delete", "x"} << 2;
    QTest::newRow("approve unknown key") << QStringList{"moderate", "approve", "nosuchkey"} << 1;
    // A key with a slash would point below a record rather than at one, so it is refused like an
    // unknown key.
    QTest::newRow("approve a deeper path") << QStringList{"moderate", "approve", "a/b"} << 1;
    QTest::newRow("submit without image") << QStringList{"submit-photo", "--description", "x"} << 2;
    QTest::newRow("submit a missing file") << QStringList{"submit-photo", "--description", "x", "--image", "/nonexistent.png"} << 2;
}

void GalleryCommandsTest::badArgumentsAreRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    const TachoraRun run = tachora(arguments);
    QCOMPARE(run.status, status);
    // The last line names the problem (the platform may log before it).
    QVERIFY2(run.err.trimmed().split('\n').last().startsWith("tachora"), run.err.constData());
}

QTEST_GUILESS_MAIN(GalleryCommandsTest)
#include "test_gallery_commands.moc"
