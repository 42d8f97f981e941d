/*
 * Routes a parsed command line to the function that carries the command out and turns the result
 * into the exit status. dispatch() chooses by name and passes on the parts of the line that the
 * command uses; runCommand() owns the output streams and checks afterwards that the user defaults
 * were stored.
 */
#include "CommandDispatch.h"

#include "CommandLine.h"
#include "DatabaseCommand.h"
#include "DriveCommand.h"
#include "GalleryCommand.h"
#include "ImportCommand.h"
#include "InfoCommand.h"
#include "MenuCommand.h"
#include "ModerateCommand.h"
#include "RoutesCommand.h"
#include "ShotsCommand.h"
#include "WindowCommand.h"
#include "platform/foundation/UserDefaults.h"

#include <QTextStream>

namespace {
// The names must match the table in CommandLine.cpp. One that is only in that table passes the
// parser and ends at the last message here, with status 2.
int dispatch(const CommandLine &line, QTextStream &out, QTextStream &err)
{
    // No command word means the app in a window.
    if (line.command.isEmpty())
        return runWindowCommand(line, err);
    if (line.command == QLatin1String("info"))
        return runInfoCommand(line, out);
    if (line.command == QLatin1String("shots"))
        return runShotsCommand(line, out, err);
    if (line.command == QLatin1String("drive"))
        return runDriveCommand(line, out, err);
    if (line.command == QLatin1String("routes"))
        return runRoutesCommand(out, err);
    if (line.command == QLatin1String("route"))
        return runRouteCommand(line.arguments, line.gpx, out, err);
    if (line.command == QLatin1String("menu"))
        return runMenuCommand(out, err);
    if (line.command == QLatin1String("settings"))
        return runSettingsCommand(line.arguments, out, err);
    if (line.command == QLatin1String("delete-account"))
        return runDeleteAccountCommand(out, err);
    if (line.command == QLatin1String("import"))
        return runImportCommand(line, out, err);
    if (line.command == QLatin1String("db"))
        return runDatabaseCommand(line.arguments, out, err);
    if (line.command == QLatin1String("moderate"))
        return runModerateCommand(line.arguments, out, err);
    if (line.command == QLatin1String("gallery"))
        return runGalleryCommand(out, err);
    if (line.command == QLatin1String("submit-photo"))
        return runSubmitPhotoCommand(line.description, line.image, out, err);
    err << "tachora: \"" << line.command << "\" is not available in this version\n";
    return 2;
}
}

int runCommand(const CommandLine &line)
{
    // Both streams buffer their text and write what is left when they are destroyed on return.
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int status = dispatch(line, out, err);
    // A change made on the way (the unit, the recording, the first-run screens passed) that the
    // user defaults could not store fails the command: the next start would not have it.
    if (auto unsaved = UserDefaults::standard().unsavedChanges()) {
        // Puts the command's own output ahead of the error when both go to one terminal.
        out.flush();
        err << "tachora: a change to the user defaults was not saved: " << *unsaved << '\n';
        // A command that already failed keeps its status, so 2 stays 2 and only 0 becomes 1.
        return status == 0 ? 1 : status;
    }
    return status;
}
