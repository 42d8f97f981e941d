/*
 * Turns the raw argument bytes into a CommandLine, or into one message that says what is wrong.
 * Parser walks the arguments once from left to right, stores values through the setters of
 * valueOptions() and notes which options were given. checkCommand() then compares the whole with
 * the command's row in commands(), so options may stand before or after the command word.
 */
#include "CommandLine.h"

#include "DataDirectoryOption.h"
#include "app/CloudConfiguration.h"
#include "platform/auth/AuthServiceAddress.h"
#include "platform/map/TileSourceSetting.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {
using Check = std::function<std::optional<QString>(const QStringList &arguments)>;

constexpr qsizetype kMaxQuoted = 60;
// Covers the whole line, with the program's name and the hint at its end.
constexpr qsizetype kMaxErrorLine = 300;
const QString kEllipsis = QStringLiteral("...");

// Control characters (line ends among them) shown as "?", so a message stays one line.
QString oneLine(QString text)
{
    for (QChar &c : text) {
        if (c.category() == QChar::Other_Control)
            c = u'?';
    }
    return text;
}

// An input inside a message: quoted, on one line, and cut when long.
QString quoted(QString text)
{
    // Each control character becomes one "?", so the length stays the same. A text of 100
    // characters is then cut to 57 and the dots make it 60, not counting the quotes.
    text = oneLine(std::move(text));
    if (text.size() > kMaxQuoted)
        text = text.left(kMaxQuoted - kEllipsis.size()) + kEllipsis;
    return u'"' + text + u'"';
}

std::optional<QString> noArguments(const QStringList &arguments)
{
    if (arguments.isEmpty())
        return std::nullopt;
    return QStringLiteral("unexpected argument %1").arg(quoted(arguments.first()));
}

// Plain ASCII digits that fit an int: no sign, no spaces.
bool isRowNumber(const QString &text)
{
    // toInt() alone would also take "+5" or " 5", which the digit test refuses. The empty text
    // passes the digit test but fails toInt(), so both are needed.
    bool fits = false;
    text.toInt(&fits);
    return fits && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

std::optional<QString> rowNumber(const QStringList &arguments)
{
    // Whether the row exists is not checked here. For "route 1 2" the message quotes both words
    // together.
    if (arguments.size() != 1 || !isRowNumber(arguments.first()))
        return QStringLiteral("route needs one row number (0 for the first row)%1")
            .arg(arguments.isEmpty() ? QString() : QStringLiteral(", not ") + quoted(arguments.join(u' ')));
    return std::nullopt;
}

// A database path: keys between slashes, repeated slashes folded as the database client does.
// The root has no keys and is written "/"; an empty path, or only slashes, is a mistake.
std::optional<QString> databasePathProblem(const QString &path)
{
    if (path.isEmpty())
        return QStringLiteral("db needs a path (\"/\" for the root)");
    // "//" splits into no keys and is refused, while "a//b" has the keys a and b.
    if (path != QLatin1String("/") && path.split(u'/', Qt::SkipEmptyParts).isEmpty())
        return QStringLiteral("db path %1 has no key; write the root as \"/\"").arg(quoted(path));
    return std::nullopt;
}

std::optional<QString> databaseArguments(const QStringList &arguments)
{
    // value(0) gives an empty text when there are no arguments, which leads to -1 and the error.
    // The counts include the verb, so arguments[1] exists once the check below has passed.
    const QString verb = arguments.value(0);
    const qsizetype expected = verb == QLatin1String("set") ? 3
                             : verb == QLatin1String("get") || verb == QLatin1String("remove") ? 2
                                                                                              : -1;
    if (expected < 0 || arguments.size() != expected)
        return QStringLiteral("db takes get PATH, set PATH JSON or remove PATH");
    return databasePathProblem(arguments[1]);
}

std::optional<QString> gpxFile(const QStringList &arguments)
{
    // Only the count is checked; the file is not opened here.
    if (arguments.size() == 1)
        return std::nullopt;
    return QStringLiteral("import takes one GPX file");
}

std::optional<QString> unitArgument(const QStringList &arguments)
{
    // The match is exact, so "KM/H" is refused.
    if (arguments.size() == 1 && (arguments[0] == QLatin1String("km/h") || arguments[0] == QLatin1String("mph")))
        return std::nullopt;
    return QStringLiteral("settings takes km/h or mph");
}

std::optional<QString> moderationArguments(const QStringList &arguments)
{
    // Without arguments the verb is empty and matches none of the three.
    const QString verb = arguments.value(0);
    const bool withKey = verb == QLatin1String("approve") || verb == QLatin1String("reject");
    if ((verb == QLatin1String("list") && arguments.size() == 1) || (withKey && arguments.size() == 2))
        return std::nullopt;
    return QStringLiteral("moderate takes list, approve KEY or reject KEY");
}

// What one command accepts. An option in "required" must be in "options" too, or checkCommand()
// would refuse it when given and demand it when not.
struct Command
{
    QStringList options;     // besides the ones every command takes
    QStringList required;
    Check arguments;
};

// Being listed here only spares an option the per-command check; its value still needs a setter in
// valueOptions().
const QStringList kEveryCommandsOptions = {QStringLiteral("--data-dir"), QStringLiteral("--database"),
                                           QStringLiteral("--storage"), QStringLiteral("--auth"),
                                           QStringLiteral("--tiles")};

// The commands by name; "" is the app in a window.
const QHash<QString, Command> &commands()
{
    // A new option that takes a value needs an entry here and a setter in valueOptions(). A new
    // command also needs its branch in dispatch().
    static const QHash<QString, Command> table = {
        {QString(), {{QStringLiteral("--gps"), QStringLiteral("--speedup")}, {}, noArguments}},
        {QStringLiteral("drive"),
         {{QStringLiteral("--gps"), QStringLiteral("--record"), QStringLiteral("--keep-recording"),
           QStringLiteral("--unit"), QStringLiteral("--speedup")},
          {},
          noArguments}},
        {QStringLiteral("routes"), {{}, {}, noArguments}},
        {QStringLiteral("route"), {{QStringLiteral("--gpx")}, {}, rowNumber}},
        {QStringLiteral("import"), {{QStringLiteral("--name")}, {}, gpxFile}},
        {QStringLiteral("db"), {{}, {}, databaseArguments}},
        {QStringLiteral("moderate"), {{}, {}, moderationArguments}},
        {QStringLiteral("shots"), {{QStringLiteral("--out")}, {QStringLiteral("--out")}, noArguments}},
        {QStringLiteral("info"), {{}, {}, noArguments}},
        {QStringLiteral("menu"), {{}, {}, noArguments}},
        {QStringLiteral("settings"), {{}, {}, unitArgument}},
        {QStringLiteral("delete-account"), {{}, {}, noArguments}},
        {QStringLiteral("gallery"), {{}, {}, noArguments}},
        {QStringLiteral("submit-photo"),
         {{QStringLiteral("--description"), QStringLiteral("--image")},
          {QStringLiteral("--description"), QStringLiteral("--image")},
          noArguments}},
    };
    return table;
}

using Setter = std::function<bool(CommandLine &, const QString &)>;

// Any text, the empty one included.
Setter text(QString CommandLine::*field)
{
    // A setter returns whether the value is acceptable; false becomes the "does not accept"
    // message in takeOption().
    return [field](CommandLine &line, const QString &value) {
        line.*field = value;
        return true;
    };
}

// A path, address or source: the empty text names none.
Setter nonEmptyText(QString CommandLine::*field)
{
    // The field is written even when the value is refused, which does no harm because parse() then
    // drops the whole line.
    return [field](CommandLine &line, const QString &value) {
        line.*field = value;
        return !value.isEmpty();
    };
}

const QHash<QString, Setter> &valueOptions()
{
    static const QHash<QString, Setter> options = {
        {QStringLiteral("--data-dir"), nonEmptyText(&CommandLine::dataDir)},
        {QStringLiteral("--gps"), nonEmptyText(&CommandLine::gps)},
        {QStringLiteral("--database"), nonEmptyText(&CommandLine::database)},
        {QStringLiteral("--storage"), nonEmptyText(&CommandLine::storage)},
        {QStringLiteral("--auth"),
         [](CommandLine &line, const QString &value) {
             line.auth = value;
             // The reason that parse() gives is not used: the message quotes the refused value
             // instead.
             QString unused;
             return value == QLatin1String(CloudConfiguration::kNoSignIn) || AuthServiceAddress::parse(value, &unused);
         }},
        {QStringLiteral("--tiles"),
         [](CommandLine &line, const QString &value) {
             line.tiles = value;
             return !TileSourceSetting::problem(value);
         }},
        {QStringLiteral("--out"), nonEmptyText(&CommandLine::out)},
        {QStringLiteral("--record"),
         [](CommandLine &line, const QString &value) {
             line.record = value;
             return true;
         }},
        {QStringLiteral("--description"), text(&CommandLine::description)},
        {QStringLiteral("--image"), nonEmptyText(&CommandLine::image)},
        {QStringLiteral("--gpx"), nonEmptyText(&CommandLine::gpx)},
        {QStringLiteral("--name"), nonEmptyText(&CommandLine::name)},
        {QStringLiteral("--unit"),
         [](CommandLine &line, const QString &value) {
             line.unit = value;
             return value == QLatin1String("km/h") || value == QLatin1String("mph");
         }},
        {QStringLiteral("--speedup"),
         [](CommandLine &line, const QString &value) {
             bool ok = false;
             line.speedup = value.toDouble(&ok);
             return ok && value.trimmed() == value && std::isfinite(line.speedup) && line.speedup >= 0;
         }},
    };
    return options;
}

class Parser
{
public:
    explicit Parser(const QByteArrayList &arguments) : m_arguments(arguments) {}

    std::optional<QString> run(CommandLine &line)
    {
        // The loop has no step of its own: next() moves m_next forward, once for a word and twice
        // for an option with its value.
        for (m_next = 0; m_next < m_arguments.size();) {
            if (std::optional<QString> problem = take(line))
                return problem;
            // Nothing after --help is read and the command is not checked. A mistake before it is
            // still reported.
            if (line.help)
                return std::nullopt;
        }
        return checkCommand(line);
    }

private:
    // The next argument as text, or why it cannot be read; `what` names it in the message.
    std::optional<QString> next(QString *text, const QString &what)
    {
        // The caller makes sure that an argument is left.
        const QByteArray &bytes = m_arguments[m_next++];
        // fromUtf8() would put replacement characters in place of bad bytes, and a file name could
        // then mean another file.
        if (!QByteArrayView(bytes).isValidUtf8())
            return QStringLiteral("%1 is not valid UTF-8").arg(what);
        *text = QString::fromUtf8(bytes);
        return std::nullopt;
    }

    std::optional<QString> take(CommandLine &line)
    {
        QString argument;
        // The position is put into the text before next() moves on, so the first entry is
        // "argument 1".
        if (auto problem = next(&argument, QStringLiteral("argument %1").arg(m_next + 1)))
            return problem;
        if (argument == QLatin1String("--help")) {
            line.help = true;
            return std::nullopt;
        }
        // A single dash does not make an option: the -1 in "route -1" is kept as an argument, and
        // rowNumber() refuses it.
        if (argument.startsWith(QLatin1String("--")))
            return takeOption(line, argument);
        if (!m_commandGiven) {
            // The table has an empty key for the window, so an empty argument needs its own
            // refusal.
            if (!commands().contains(argument) || argument.isEmpty())
                return QStringLiteral("unknown command %1").arg(quoted(argument));
            line.command = argument;
            m_commandGiven = true;
            return std::nullopt;
        }
        line.arguments.append(argument);
        return std::nullopt;
    }

    std::optional<QString> takeOption(CommandLine &line, const QString &option)
    {
        // The name can go unquoted: an unknown option ends the run at its first use, so a repeated
        // one is known.
        if (m_given.contains(option))
            return QStringLiteral("option %1 is given twice").arg(option);
        m_given.append(option);
        // The one option without a value, and so without a setter.
        if (option == QLatin1String("--keep-recording")) {
            line.keepRecording = true;
            return std::nullopt;
        }
        const auto setter = valueOptions().constFind(option);
        if (setter == valueOptions().constEnd())
            return QStringLiteral("unknown option %1").arg(quoted(option));
        // A value is never an option: "--gps --data-dir X" lacks the source, it does not name one.
        // An empty argument is a value, which the option itself accepts or refuses.
        if (m_next >= m_arguments.size() || m_arguments[m_next].startsWith("--"))
            return QStringLiteral("option %1 needs a value").arg(option);
        QString value;
        if (auto problem = next(&value, QStringLiteral("the value of %1").arg(option)))
            return problem;
        if (!(*setter)(line, value))
            return QStringLiteral("option %1 does not accept %2").arg(option, quoted(value));
        return std::nullopt;
    }

    std::optional<QString> checkCommand(const CommandLine &line) const
    {
        // On a const hash operator[] returns a copy, which this reference keeps alive until the
        // method ends. The key is present, because take() accepted the command or it is the empty
        // one of the window.
        const Command &command = commands()[line.command];
        const QString name = line.command.isEmpty() ? QStringLiteral("the app") : line.command;
        // Goes through the options in the order they were given, so the first unsuitable one is
        // reported.
        for (const QString &option : m_given) {
            if (!kEveryCommandsOptions.contains(option) && !command.options.contains(option))
                return QStringLiteral("%1 does not take %2").arg(name, option);
        }
        for (const QString &option : command.required) {
            if (!m_given.contains(option))
                return QStringLiteral("%1 needs %2").arg(name, option);
        }
        if (std::optional<QString> problem = command.arguments(line.arguments))
            return problem;
        // Empty means that the option was not given, since its setter refuses an empty value.
        if (line.dataDir.isEmpty())
            return std::nullopt;
        if (std::optional<QString> problem = DataDirectoryOption::problem(line.dataDir))
            return QStringLiteral("--data-dir %1 %2").arg(quoted(line.dataDir), *problem);
        return std::nullopt;
    }

    // A reference, so the caller's list must outlive the parser.
    const QByteArrayList &m_arguments;
    qsizetype m_next = 0;
    bool m_commandGiven = false;
    QStringList m_given;
};
}

// The error text is written only on failure. A line with help set has skipped the checks, so
// callers must look at help before the command.
std::optional<CommandLine> CommandLine::parse(const QByteArrayList &arguments, QString *error)
{
    CommandLine line;
    if (std::optional<QString> problem = Parser(arguments).run(line)) {
        *error = *problem;
        return std::nullopt;
    }
    return line;
}

QString CommandLine::usageErrorLine(const QString &problem)
{
    const QString hint = QStringLiteral("; see tachora --help");
    // Cleaned here as well, because a problem may hold text that did not go through quoted().
    QString message = QStringLiteral("tachora: ") + oneLine(problem);
    // The hint is kept whole and the problem gives way: the hint has 20 characters, which leaves
    // 280, so a longer message is cut to 277 plus the dots.
    const qsizetype room = kMaxErrorLine - hint.size();
    if (message.size() > room)
        message = message.left(room - kEllipsis.size()) + kEllipsis;
    return message + hint;
}

QString CommandLine::usage()
{
    // This text is kept by hand, apart from the tables above; a changed command or option has to
    // be changed here too.
    return QStringLiteral(
        "usage: tachora [--data-dir DIR] [--gps SOURCE] [--speedup X] [--database URL] [--storage URL] [--auth URL]\n"
        "               [--tiles URL|none]\n"
        "       tachora drive [--gps SOURCE] [--record NAME] [--keep-recording] [--unit km/h|mph] [--speedup X]\n"
        "       tachora routes | tachora route N [--gpx FILE]\n"
        "       tachora import FILE.gpx [--name NAME]\n"
        "       tachora db get|set|remove PATH [JSON]\n"
        "       tachora moderate list|approve KEY|reject KEY\n"
        "       tachora menu | tachora settings km/h|mph | tachora delete-account\n"
        "       tachora gallery | tachora submit-photo --description TEXT --image FILE\n"
        "       tachora shots --out DIR\n"
        "       tachora info\n"
        "Every command also takes --data-dir DIR, --database URL, --storage URL, --auth URL and --tiles URL|none\n"
        "(--auth: the sign-in service on a hosted database, hosted, none or an emulator's address; a tile address like https://tile.example.org/{z}/{x}/{y}.png, {s} for the hosts a, b and c).\n");
}
