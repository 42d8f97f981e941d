/*
 * Reads the arcs straight from the JSON text, without a document tree. topLevelMember() finds
 * where a member's value lies by skipping over the values before it, and parse() turns such a span
 * into paths. Both move a Cursor forward through text they do not own. A failed read ends the
 * whole parse with nothing, so no partial list of arcs is returned.
 */
#include "TopoJsonArcs.h"

#include <charconv>
#include <cmath>

namespace TopoJsonArcs {
namespace {

// A cursor over JSON text that reads just what the arcs need: punctuation, numbers, and the
// skipping of any value.
class Cursor
{
public:
    explicit Cursor(QByteArrayView text) : m_at(text.data()), m_end(text.data() + text.size()) {}

    qsizetype offsetIn(QByteArrayView text) const { return m_at - text.data(); }
    bool atEnd()
    {
        skipSpace();
        return m_at == m_end;
    }
    // Takes `c` (after white space) when it comes next.
    bool take(char c)
    {
        skipSpace();
        if (m_at == m_end || *m_at != c)
            return false;
        ++m_at;
        return true;
    }
    bool number(double &value)
    {
        skipSpace();
        // from_chars stops at m_end, so the text needs no terminator, and it ignores the locale.
        // It also accepts "inf" and "nan", which the finite check refuses. On failure the cursor
        // stays at the start of the number.
        const auto [end, error] = std::from_chars(m_at, m_end, value);
        if (error != std::errc() || end == m_at || !std::isfinite(value))
            return false;
        m_at = end;
        return true;
    }
    // A string's contents without its quotes, escapes left as they are.
    std::optional<QByteArrayView> string()
    {
        if (!take('"'))
            return std::nullopt;
        const char *start = m_at;
        // A backslash takes the next character with it, so an escaped quote does not end the
        // string. At the closing quote the length is taken before the cursor steps past it.
        for (; m_at != m_end; ++m_at) {
            if (*m_at == '\\' && m_at + 1 != m_end)
                ++m_at;
            else if (*m_at == '"')
                return QByteArrayView(start, m_at++ - start);
        }
        return std::nullopt;
    }
    // Passes over one value of any kind; false at the end of the text or a mismatched bracket.
    bool skipValue()
    {
        skipSpace();
        if (m_at == m_end)
            return false;
        if (*m_at == '"')
            return string().has_value();
        if (*m_at != '[' && *m_at != '{') {
            // A number, true, false or null runs to the next delimiter; its spelling is not
            // checked here.
            while (m_at != m_end && !isDelimiter(*m_at))
                ++m_at;
            return true;
        }
        // The brackets still open, innermost last. For [{"a":1}] it grows to "[{", drops to "[" at
        // the brace and is empty at the last bracket, which ends the value. Keeping them here
        // instead of recursing means deep nesting uses no call stack.
        QByteArray open;
        while (m_at != m_end) {
            const char c = *m_at;
            if (c == '"') {
                // Strings are passed whole, so brackets inside them are not counted.
                if (!string())
                    return false;
                continue;
            }
            ++m_at;
            if (c == '[' || c == '{')
                open.append(c);
            else if (c == ']' || c == '}') {
                if (open.isEmpty() || open.back() != (c == ']' ? '[' : '{'))
                    return false;
                open.chop(1);
                if (open.isEmpty())
                    return true;
            }
        }
        return false;
    }

    void skipSpace()
    {
        while (m_at != m_end && isSpace(*m_at))
            ++m_at;
    }

private:
    static bool isDelimiter(char c) { return c == ',' || c == ']' || c == '}' || isSpace(c); }
    static bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

    const char *m_at;
    const char *m_end;
};

// One position, [x, y, ...]: its first two numbers.
bool position(Cursor &cursor, double &x, double &y)
{
    if (!cursor.take('[') || !cursor.number(x) || !cursor.take(',') || !cursor.number(y))
        return false;
    // Further numbers, such as a height, must be well formed but are dropped.
    double more = 0;
    while (cursor.take(','))
        if (!cursor.number(more))
            return false;
    return cursor.take(']');
}

std::optional<Path> arc(Cursor &cursor, const Transform &transform)
{
    if (!cursor.take('['))
        return std::nullopt;
    Path path;
    if (cursor.take(']'))
        return path;
    // Quantized positions are steps from the one before, and the sums start again at zero for each
    // arc. With scale 0.5 and translation (-180, -90), [10,5] then [2,-1] sum to (10,5) and
    // (12,4), giving (-175,-87.5) and (-174,-88).
    double sumX = 0, sumY = 0;
    do {
        double x = 0, y = 0;
        if (!position(cursor, x, y))
            return std::nullopt;
        if (transform.quantized) {
            sumX += x;
            sumY += y;
            path.append({sumX * transform.scale.x() + transform.translate.x(),
                         sumY * transform.scale.y() + transform.translate.y()});
        } else {
            path.append({x, y});
        }
    } while (cursor.take(','));
    if (!cursor.take(']'))
        return std::nullopt;
    // Gives back the spare capacity that appending left.
    path.squeeze();
    return path;
}

}

std::optional<Span> topLevelMember(QByteArrayView json, QByteArrayView key)
{
    Cursor cursor(json);
    if (!cursor.take('{') || cursor.take('}'))
        return std::nullopt;
    do {
        const std::optional<QByteArrayView> name = cursor.string();
        if (!name || !cursor.take(':'))
            return std::nullopt;
        cursor.skipSpace();
        // Taken after the white space, so the span begins at the value's first character.
        const qsizetype start = cursor.offsetIn(json);
        if (!cursor.skipValue())
            return std::nullopt;
        // Nested members of the same name, like the "arcs" of each geometry, cannot match, because
        // skipValue() has passed over their parents whole. The text after the match is not looked
        // at.
        if (*name == key)
            return Span{start, cursor.offsetIn(json) - start};
    } while (cursor.take(','));
    return std::nullopt;
}

std::optional<QList<Path>> parse(QByteArrayView text, const Transform &transform)
{
    Cursor cursor(text);
    QList<Path> arcs;
    if (!cursor.take('['))
        return std::nullopt;
    if (cursor.take(']'))
        return cursor.atEnd() ? std::optional(arcs) : std::nullopt;
    do {
        std::optional<Path> path = arc(cursor, transform);
        if (!path)
            return std::nullopt;
        arcs.append(std::move(*path));
    } while (cursor.take(','));
    // Anything but white space after the closing bracket refuses the whole text.
    if (!cursor.take(']') || !cursor.atEnd())
        return std::nullopt;
    return arcs;
}

}
