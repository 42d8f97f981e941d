#pragma once

#include "MapLines.h"

class QPainter;

// Strokes the lines that reach into the view, or within `margin` view points of it, with the
// painter: antialiased, round caps and joins, in each stroke's colour and width, each view
// point moved by `offset`. A see-through colour covers the line evenly, crossings included.
void strokeLines(QPainter &painter, const MapLines &lines, QPointF offset = {}, double margin = 0);
