#pragma once

#include "platform/location/sources/NmeaStreamSource.h"

#include <QSocketNotifier>
#include <memory>

// NMEA from a receiver's device file (a serial port such as /dev/ttyUSB0, or a FIFO), read without
// blocking whenever it has data. The port's line settings (baud rate) are left as the system has
// them; set them with stty. The device is open only while the source runs.
class NmeaDeviceSource : public NmeaStreamSource
{
    Q_OBJECT

public:
    NmeaDeviceSource(QString description, QString path);
    ~NmeaDeviceSource() override;

    void start() override;
    void stop() override;

private:
    void readAvailable();
    void closeDevice();

    QString m_path;
    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
