#pragma once
// The numbers of the picture viewer: fit scales, zoom steps, the zoom box text, the
// thumbnail's size and its position marker. Kept apart from the widgets so the limits
// are plain to see and test: a scale is never 0 or negative and a thumbnail never has
// an empty side, whatever the settings file, the zoom box or a tiny window hold, so
// the picture cannot vanish and nothing divides by zero.
#include <optional>
#include <QRect>
#include <QSize>
#include <QString>

namespace ZvMapZoom {

enum TZoomMode { zmFree = 0, zmFitWidth = 1, zmFitHeight = 2, zmFitPage = 3 };

inline constexpr double MinScale = 0.02;   // 2 %
inline constexpr double MaxScale = 16.0;   // 1600 %
inline constexpr int MinThumbSize = 16;
inline constexpr int MaxThumbSize = 1000;
inline constexpr int DefaultThumbSize = 150;

// A scale within MinScale..MaxScale; anything not a finite positive number gives 1.
double ClampScale(double scale);
// A zoom mode read from settings; unknown values give free zoom.
TZoomMode ModeFromInt(int value);

// The fit scale of one side: round((viewport - 20) / picture × 100) / 100, clamped.
double FitSide(int viewport, int picture);
// The scale of a fit mode for the viewport and the picture (free zoom: current).
double FitScale(TZoomMode mode, QSize viewport, QSize picture, double current);

// The zoom box text read as a whole percentage, with or without a trailing "%";
// nothing when it is no whole number. The percentage is clamped to the scale limits.
std::optional<int> ParseZoomText(const QString& text);
inline QString ZoomText(double scale) { return QString::number(qRound(scale * 100)) + u'%'; }

// "Zoom in" / "Zoom out": the next percentage, or nothing at the limit (a scale of 9
// or more for zoom in, 0.05 or less for zoom out).
std::optional<int> ZoomInPercent(double scale);
std::optional<int> ZoomOutPercent(double scale);
// Ctrl+wheel: the percentage 20 up or down (by the wheel's sign), within 10..900.
int WheelPercent(double scale, int wheelDelta);

// The thumbnail's size: the longer side `size` (clamped to MinThumbSize..MaxThumbSize),
// the other following the picture's aspect ratio, never below 1. An empty picture gives
// a square.
QSize ThumbSize(QSize picture, int size);
// Half the marker's sides in picture pixels: 10 thumbnail pixels each.
QSize MarkerHalfSize(QSize picture, QSize thumb);
// The marker in picture pixels: twice the half sizes, its left and top placed by how far
// the view is scrolled (value / maximum of each scroll bar; 0 without a range).
QRect MarkerRect(QSize picture, QSize half, int hValue, int hMax, int vValue, int vMax);

} // namespace ZvMapZoom
