#pragma once

#include <QFont>
#include <QString>

// A font by the resource name screens use ("Rubik-Regular") and a point size. The registered
// files report their own family and weight; this maps the resource name to them.
struct UIFont
{
    QString name;
    double pointSize = 17;

    static UIFont named(const QString &name, double pointSize) { return {name, pointSize}; }
    static UIFont systemFont(double pointSize) { return {QString(), pointSize}; }

    QString family() const;
    int weight() const;
    bool operator==(const UIFont &other) const = default;
};
