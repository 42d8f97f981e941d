#include "CommandLine.h"

#include <QHash>
#include <functional>

namespace {
const QStringList Commands = {QStringLiteral("drive"),    QStringLiteral("routes"),   QStringLiteral("route"),
                              QStringLiteral("db"),       QStringLiteral("moderate"), QStringLiteral("shots"),
                              QStringLiteral("info"),     QStringLiteral("import")};

using Setter = std::function<bool(CommandLine &, const QString &)>;

Setter text(QString CommandLine::*field)
{
    return [field](CommandLine &line, const QString &value) {
        line.*field = value;
        return true;
    };
}

const QHash<QString, Setter> &valueOptions()
{
    static const QHash<QString, Setter> options = {
        {QStringLiteral("--data-dir"), text(&CommandLine::dataDir)},
        {QStringLiteral("--gps"), text(&CommandLine::gps)},
        {QStringLiteral("--database"), text(&CommandLine::database)},
        {QStringLiteral("--storage"), text(&CommandLine::storage)},
        {QStringLiteral("--out"), text(&CommandLine::out)},
        {QStringLiteral("--record"), text(&CommandLine::record)},
        {QStringLiteral("--gpx"), text(&CommandLine::gpx)},
        {QStringLiteral("--name"), text(&CommandLine::name)},
        {QStringLiteral("--unit"),
         [](CommandLine &line, const QString &value) {
             line.unit = value;
             return value == QLatin1String("km/h") || value == QLatin1String("mph");
         }},
        {QStringLiteral("--speedup"),
         [](CommandLine &line, const QString &value) {
             bool ok = false;
             line.speedup = value.toDouble(&ok);
             return ok && line.speedup >= 0;
         }},
    };
    return options;
}
}

std::optional<CommandLine> CommandLine::parse(const QStringList &arguments, QString *error)
{
    CommandLine line;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--keep-recording")) {
            line.keepRecording = true;
        } else if (auto option = valueOptions().constFind(argument); option != valueOptions().constEnd()) {
            if (i + 1 >= arguments.size()) {
                *error = QStringLiteral("option %1 needs a value").arg(argument);
                return std::nullopt;
            }
            const QString &value = arguments.at(++i);
            if (!(*option)(line, value)) {
                *error = QStringLiteral("option %1 does not accept \"%2\"").arg(argument, value);
                return std::nullopt;
            }
        } else if (argument.startsWith(QLatin1String("--"))) {
            *error = QStringLiteral("unknown option %1").arg(argument);
            return std::nullopt;
        } else if (line.command.isEmpty() && line.arguments.isEmpty()) {
            if (!Commands.contains(argument)) {
                *error = QStringLiteral("unknown command \"%1\"").arg(argument);
                return std::nullopt;
            }
            line.command = argument;
        } else {
            line.arguments.append(argument);
        }
    }
    return line;
}

QString CommandLine::usage()
{
    return QStringLiteral(
        "usage: tachora [--data-dir DIR] [--gps SOURCE] [--speedup X] [--database URL] [--storage URL]\n"
        "       tachora drive --gps SOURCE [--record NAME] [--keep-recording] [--unit km/h|mph] [--speedup X]\n"
        "       tachora routes | tachora route N [--gpx FILE]\n"
        "       tachora import FILE.gpx [--name NAME]\n"
        "       tachora db get|set|remove PATH [JSON]\n"
        "       tachora moderate list|approve KEY|reject KEY\n"
        "       tachora shots --out DIR\n"
        "       tachora info\n");
}
