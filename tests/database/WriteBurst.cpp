// Helper process for the crash test: writes COUNT route point records under "burst" in the
// embedded database of DATA_DIR, all at once, and prints the index of each write whose
// completion has run, one per line, flushed at once.
#include "platform/database/Database.h"
#include "platform/foundation/DataDirectory.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: write_burst DATA_DIR COUNT\n");
        return 2;
    }
    DataDirectory::setPath(QString::fromLocal8Bit(argv[1]));
    if (auto error = Database::configure(QStringLiteral("embedded"))) {
        std::fprintf(stderr, "%s\n", qPrintable(error->message));
        return 1;
    }
    const int count = QByteArray(argv[2]).toInt();
    const DatabaseReference burst = Database::database()->reference().child(QStringLiteral("burst"));
    for (int i = 0; i < count; ++i) {
        const QVariantMap record{{"XY", "28.97953,41.015137"}, {"Speed", "37"}, {"Time", "14.06.2024 08:15"},
                                 {"Order", i}, {"UnitLabel", "km/h"}};
        burst.child(QString::number(i)).setValue(record, [i](std::optional<DatabaseError> error) {
            if (error) {
                std::fprintf(stderr, "%s\n", qPrintable(error->message));
                return;
            }
            std::printf("%d\n", i);
            std::fflush(stdout);
        });
    }
    return app.exec();
}
