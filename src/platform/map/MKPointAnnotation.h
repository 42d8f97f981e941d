/*
 * Holds a coordinate and a title that can be replaced at any time; the setters store the value and
 * emit no signal, so changing one does not by itself repaint a map.
 */
#pragma once

#include "MKAnnotation.h"

// An annotation that is just a coordinate and a title.
class MKPointAnnotation : public MKAnnotation
{
public:
    MKPointAnnotation() = default;
    MKPointAnnotation(CLLocationCoordinate2D coordinate, QString title)
        : m_coordinate(coordinate), m_title(std::move(title)) {}

    CLLocationCoordinate2D coordinate() const override { return m_coordinate; }
    void setCoordinate(CLLocationCoordinate2D coordinate) { m_coordinate = coordinate; }
    QString title() const override { return m_title; }
    void setTitle(const QString &title) { m_title = title; }

private:
    CLLocationCoordinate2D m_coordinate;
    QString m_title;
};
