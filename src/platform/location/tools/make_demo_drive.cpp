// Writes the demo drive as NMEA: make_demo_drive resources/drives/demo.nmea
#include "platform/location/nmea/NmeaWriter.h"
#include "platform/location/tools/DemoDrive.h"

#include <QFile>
#include <QSaveFile>
#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.nmea\n", argv[0]);
        return 2;
    }
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // run leaves an existing drive as it was. The exit code is 1 then, and 2 for wrong arguments.
    QSaveFile file(QFile::decodeName(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(NmeaWriter::write(DemoDrive::fixes())) < 0 || !file.commit()) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(file.errorString()));
        return 1;
    }
    return 0;
}
