#pragma once

#include <QString>
#include <optional>

// The key of one recorded route below "RecordList": the start time in whole seconds since 1970,
// a hyphen, and the name as typed. It is a single database path component, so names the
// database would refuse or split are turned away before a key is ever made from them.
namespace RouteKey {

enum class Refusal { ForbiddenCharacter, TooLong };

// Why `name` cannot be part of a route key started at `startSeconds`; nullopt when it can.
std::optional<Refusal> refusalFor(const QString &name, qint64 startSeconds);

// "1718352000-Morning drive". Negative start times read as 0: keys carry no sign.
QString make(qint64 startSeconds, const QString &name);

// Whether `key` has the form make() gives: digits, a hyphen, a name it would accept. A stored
// recording name of another form would spread the points over routes of their own.
bool isValid(const QString &key);

// The start seconds and the name of a key that isValid() accepts.
qint64 startSecondsOf(const QString &key);
QString nameOf(const QString &key);

// The message that explains to the user, in the app's language, why `name` is refused: for a
// forbidden character, the first one the name holds.
QString message(Refusal refusal, const QString &name);

}
