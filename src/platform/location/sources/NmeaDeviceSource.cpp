/*
 * Reads a device through a non-blocking descriptor: a notifier reports data, and readAvailable()
 * drains it into the NMEA decoder until the device has no more, closes or fails. The descriptor
 * and its notifier are created and released together.
 */
#include "NmeaDeviceSource.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr qsizetype kReadChunk = 4096;

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}
}

NmeaDeviceSource::NmeaDeviceSource(QString description, QString path)
    : NmeaStreamSource(std::move(description)), m_path(std::move(path))
{
}

NmeaDeviceSource::~NmeaDeviceSource()
{
    closeDevice();
}

void NmeaDeviceSource::start()
{
    if (m_fd >= 0 || isFinished())
        return;
    // O_NONBLOCK keeps open and read from stalling the main thread, O_NOCTTY keeps a serial port
    // from becoming the controlling terminal, and O_CLOEXEC keeps the descriptor out of started
    // programs.
    m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        endOfStream(FixSourceEnd::Kind::Failed, systemError(errno));
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &NmeaDeviceSource::readAvailable);
}

void NmeaDeviceSource::stop()
{
    closeDevice();
}

void NmeaDeviceSource::closeDevice()
{
    // The notifier goes first, so it never watches a closed descriptor or one whose number has
    // been reused.
    m_notifier.reset();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void NmeaDeviceSource::readAvailable()
{
    char buffer[kReadChunk];
    // A listener may stop the source while handling a fix, which closes the device.
    while (m_fd >= 0) {
        const ssize_t count = ::read(m_fd, buffer, sizeof buffer);
        if (count > 0) {
            consume(QByteArrayView(buffer, count));
            continue;
        }
        // Saved at once, because closing the device may overwrite errno.
        const int error = errno;
        if (count < 0 && error == EINTR)
            continue;
        // Drained for now; the device stays open and the notifier calls again.
        if (count < 0 && (error == EAGAIN || error == EWOULDBLOCK))
            return;
        closeDevice();
        if (count == 0)
            endOfStream(FixSourceEnd::Kind::Ended, QStringLiteral("the device closed"));
        else
            endOfStream(FixSourceEnd::Kind::Failed, systemError(error));
    }
}
