/*
 * Translates the font resource names used by screens into the family and weight that Qt needs.
 * Both lookups share one constant table.
 */
#include "UIFont.h"

#include <QHash>

namespace {
struct Face
{
    QString family;
    int weight;
};

// Built on first use and then kept, so the references and iterators taken from it stay valid.
const QHash<QString, Face> &faces()
{
    static const QHash<QString, Face> table = {
        {QStringLiteral("Rubik-Light"), {QStringLiteral("Rubik"), QFont::Light}},
        {QStringLiteral("Rubik-Regular"), {QStringLiteral("Rubik"), QFont::Normal}},
        {QStringLiteral("Rubik-Medium"), {QStringLiteral("Rubik"), QFont::Medium}},
        {QStringLiteral("Rubik-Bold"), {QStringLiteral("Rubik"), QFont::Bold}},
        {QStringLiteral("EncodeSansCondensed-SemiBold"), {QStringLiteral("Encode Sans Condensed"), QFont::DemiBold}},
        {QStringLiteral("Technology"), {QStringLiteral("DSEG7 Classic"), QFont::Normal}},
        {QStringLiteral("Technology-Bold"), {QStringLiteral("DSEG7 Classic"), QFont::Bold}},
    };
    return table;
}
}

QString UIFont::family() const
{
    auto it = faces().constFind(name);
    // A name that is not in the table, say "Rubik-Black", gives family Rubik here and
    // QFont::Normal from weight().
    return it == faces().constEnd() ? QStringLiteral("Rubik") : it->family;
}

int UIFont::weight() const
{
    auto it = faces().constFind(name);
    return it == faces().constEnd() ? QFont::Normal : it->weight;
}
