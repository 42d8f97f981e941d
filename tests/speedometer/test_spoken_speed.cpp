#include "speedometer/SpokenSpeed.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {
// One fix as the figure shows it, and the name it should give the figure ("" for none).
struct Fix
{
    std::chrono::milliseconds at;
    const char *figure;
    const char *unit;
    const char *name;
};
}

Q_DECLARE_METATYPE(QList<Fix>)

// How often a screen reader hears the speed figure: seldom enough not to talk over everything,
// yet a new unit, a real change of speed and a stop are all heard.
class SpokenSpeedTest : public QObject
{
    Q_OBJECT

private slots:
    void namesOnlyWhatIsNews_data()
    {
        QTest::addColumn<QList<Fix>>("fixes");
        QTest::newRow("the first figure is said at once") << QList<Fix>{{0s, "0", "km/h", "0 km/h"}};
        QTest::newRow("a wobble at a steady speed stays quiet")
            << QList<Fix>{{0s, "42", "km/h", "42 km/h"}, {4s, "44", "km/h", ""}, {8s, "38", "km/h", ""}};
        QTest::newRow("a real change waits for the quiet time, then the next fix says it")
            << QList<Fix>{{0s, "40", "km/h", "40 km/h"}, {1s, "50", "km/h", ""}, {2s, "60", "km/h", ""},
                          {3s, "61", "km/h", "61 km/h"}, {4s, "70", "km/h", ""}};
        QTest::newRow("a stop is heard even from a crawl")
            << QList<Fix>{{0s, "12", "km/h", "12 km/h"}, {4s, "3", "km/h", "3 km/h"}, {5s, "0", "km/h", ""},
                          {7s, "0", "km/h", "0 km/h"}, {11s, "0", "km/h", ""}};
        QTest::newRow("a new unit is said at once")
            << QList<Fix>{{0s, "42", "km/h", "42 km/h"}, {500ms, "42", "mph", "42 mph"}, {1s, "26", "mph", ""}};
    }

    void namesOnlyWhatIsNews()
    {
        QFETCH(QList<Fix>, fixes);
        SpokenSpeed spoken;
        const SpokenSpeed::Clock::time_point start{};
        for (const Fix &fix : fixes) {
            const auto name = spoken.nameFor(QString::fromLatin1(fix.figure), QString::fromLatin1(fix.unit), start + fix.at);
            QCOMPARE(name.value_or(QString()), QString::fromUtf8(fix.name));
        }
    }
};

QTEST_MAIN(SpokenSpeedTest)
#include "test_spoken_speed.moc"
