/*
 * Turns a BoardPicture into one SVG string. DrawBoardSvg sets up a Frame, which converts world
 * units to pixels, and passes it to drawing functions that append markup to a body string; what is
 * appended later is painted over what came before, so the order of the calls is the order of the
 * layers. The legend goes into a string of its own, because the picture's height depends on how
 * many rows it takes. Cells, moves and legend refer by id to a hatch pattern, arrow outlines and a
 * gradient, and these ids have to match the definitions in the same SVG.
 */
#include "design/board_picture.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "board/constants.h"
#include "design/markup.h"

namespace cornered {
namespace {

constexpr int32_t STEP = Constants::RESOLUTION_FACTOR;
// Both ends of the range are positions, hence the + 1: a range of 10 steps has 11 columns.
constexpr int32_t COLUMNS = (Constants::MAX_X - Constants::MIN_X) / STEP + 1;
constexpr int32_t ROWS = (Constants::MAX_Z - Constants::MIN_Z) / STEP + 1;
constexpr double MARGIN = 8.0;
constexpr double LEGEND_ROW_HEIGHT = 18.0;
// Near an exit is red, far from every exit blue.
constexpr double HUE_AT_EXIT = 0.0;
constexpr double HUE_FAR = 220.0;

constexpr const char* BACKGROUND = "#f6f5ef";
constexpr const char* GRID_LINE = "#dedcd2";
constexpr const char* BLOCKED_FILL = "#8c8c8c";
constexpr const char* OBSTACLE_FILL = "#3b3b3b";
constexpr const char* CHASER_FIRST_FILL = "#f3c9c2";
constexpr const char* POCKET_STROKE = "#8e5fb5";
constexpr const char* EXIT_FILL = "#2e9b4f";
constexpr const char* ESCAPER_FILL = "#2f6fd0";
constexpr const char* CHASER_FILL = "#d0312d";
// Besides the ring of a cell without a move, this colours an arrow or dot whose cell has no
// exitSteps.
constexpr const char* NO_ENTRY_STROKE = "#777777";

// Board geometry in pixels: +x to the right, +z up, as a player above the board sees it.
struct Frame {
    double cell = 0.0;
    double left = MARGIN;
    double top = 0.0;

    // The pixel centre of a position's column: with left 8 and cell 20, MIN_X gives 18 and one
    // STEP further gives 38. worldX is a double, so points between grid positions keep their
    // fraction, which obstacle edges and half-step offsets rely on.
    double X(double worldX) const { return left + ((worldX - Constants::MIN_X) / STEP + 0.5) * cell; }
    // SVG's y grows downwards, so z is subtracted from MAX_Z: the greatest z gives the top row.
    double Y(double worldZ) const { return top + ((Constants::MAX_Z - worldZ) / STEP + 0.5) * cell; }
    double Width() const { return COLUMNS * cell; }
    double Height() const { return ROWS * cell; }
};

// The hue follows the share of the longest distance: 5 of 10 steps gives 0.5 and hue 110. A
// maxSteps of 0 gives the exit hue instead of a division by zero, and steps above maxSteps stay at
// the far hue.
std::string ExitDistanceColour(int32_t steps, int32_t maxSteps) {
    const double share = maxSteps > 0 ? std::min(1.0, static_cast<double>(steps) / maxSteps) : 0.0;
    return "hsl(" + MarkupNumber(HUE_AT_EXIT + share * (HUE_FAR - HUE_AT_EXIT), 0) + ",70%,42%)";
}

// The attributes go into the tag unescaped, so callers pass finished markup built from constants
// and numbers.
std::string Rect(double x, double y, double width, double height, std::string_view attributes) {
    return "<rect x=\"" + MarkupNumber(x) + "\" y=\"" + MarkupNumber(y) + "\" width=\"" + MarkupNumber(width) +
           "\" height=\"" + MarkupNumber(height) + "\" " + std::string(attributes) + "/>";
}

std::string Circle(double x, double y, double radius, std::string_view attributes) {
    return "<circle cx=\"" + MarkupNumber(x) + "\" cy=\"" + MarkupNumber(y) + "\" r=\"" + MarkupNumber(radius) + "\" " +
           std::string(attributes) + "/>";
}

// Escapes the text but not the attributes. y is the baseline of the letters, not their middle, so
// callers that centre a number in a circle add a fraction of the cell to y.
std::string Text(double x, double y, double size, std::string_view text, std::string_view attributes = "") {
    return "<text x=\"" + MarkupNumber(x) + "\" y=\"" + MarkupNumber(y) + "\" font-size=\"" + MarkupNumber(size) +
           "\" " + std::string(attributes) + ">" + EscapeMarkup(text) + "</text>";
}

// Pixel directions of the move indices: -x, +x, -z, +z (z grows upwards in the picture).
constexpr double MOVE_DX[4] = {-1.0, 1.0, 0.0, 0.0};
// Index 4, standing still, has no entry in these tables, so a move must be known to be 0 to 3
// before it is used as an index.
constexpr double MOVE_DY[4] = {0.0, 0.0, 1.0, -1.0};

// The arrow of a move about the origin, as one outline; each cell uses it, so a picture of
// a whole board stays small.
std::string ArrowShape(int32_t move, double cell) {
    // (dx, dy) points along the move and (nx, ny) is the same vector turned by a right angle, so
    // one list of points serves all four directions: lengths go along the first, half widths along
    // the second.
    const double dx = MOVE_DX[move];
    const double dy = MOVE_DY[move];
    const double nx = -dy;
    const double ny = dx;
    const double tail = 0.32 * cell;
    const double tip = 0.40 * cell;
    // For a cell of 20 pixels the arrow runs from 6.4 behind the centre to 8 ahead of it, and its
    // head starts at 2.8. All points stay within the cell's half width of 10, so arrows of
    // neighbouring cells do not touch.
    const double headBase = tip - 0.26 * cell;
    const double shaft = 0.06 * cell;
    const double head = 0.19 * cell;
    // Walks round the outline: along one side from the tail, out to the head's corner, over the
    // tip and back in mirror order. Another order would make the edges cross.
    const double points[7][2] = {
        {-dx * tail + nx * shaft, -dy * tail + ny * shaft},
        {dx * headBase + nx * shaft, dy * headBase + ny * shaft},
        {dx * headBase + nx * head, dy * headBase + ny * head},
        {dx * tip, dy * tip},
        {dx * headBase - nx * head, dy * headBase - ny * head},
        {dx * headBase - nx * shaft, dy * headBase - ny * shaft},
        {-dx * tail - nx * shaft, -dy * tail - ny * shaft},
    };
    // Sets no fill, so that each use of the shape can bring its own colour.
    std::string path = "<path id=\"arrow" + std::to_string(move) + "\" d=\"M";
    for (int i = 0; i < 7; ++i) {
        path += (i == 0 ? "" : " L") + MarkupNumber(points[i][0]) + " " + MarkupNumber(points[i][1]);
    }
    return path + "Z\"/>";
}

// One group per kind of cell, each cell a square with the kind's class.
void DrawCells(std::string& svg, const BoardPicture& picture, const Frame& frame) {
    // Goes through all cells once per group, so the fill is written once instead of on each
    // square. A free cell that the chaser does not reach first matches no group and shows the
    // background.
    const auto group = [&](const char* kind, const std::string& fill, const auto& belongs) {
        svg += "<g fill=\"" + fill + "\">";
        for (const PictureCell& cell : picture.cells) {
            if (!belongs(cell)) continue;
            svg += Rect(frame.X(cell.x) - frame.cell * 0.5, frame.Y(cell.z) - frame.cell * 0.5, frame.cell, frame.cell,
                        std::string("class=\"") + kind + "\"");
        }
        svg += "</g>";
    };
    group("blocked", BLOCKED_FILL, [](const PictureCell& cell) { return cell.kind == CellKind::Blocked; });
    group("pocket", "url(#pocket)", [](const PictureCell& cell) { return cell.kind == CellKind::Pocket; });
    // Comes after the pockets and is opaque: a pocket the chaser reaches first is in both groups
    // and shows this colour, not the hatching.
    group("chaser-first", CHASER_FIRST_FILL,
          [](const PictureCell& cell) { return cell.kind != CellKind::Blocked && cell.chaserFirst; });
}

void DrawGrid(std::string& svg, const Frame& frame) {
    svg += "<g stroke=\"" + std::string(GRID_LINE) + "\" stroke-width=\"0.5\">";
    // The lines run along cell edges, so there is one more of them than there are columns.
    for (int32_t column = 0; column <= COLUMNS; ++column) {
        const double x = frame.left + column * frame.cell;
        svg += "<line x1=\"" + MarkupNumber(x) + "\" y1=\"" + MarkupNumber(frame.top) + "\" x2=\"" + MarkupNumber(x) +
               "\" y2=\"" + MarkupNumber(frame.top + frame.Height()) + "\"/>";
    }
    for (int32_t row = 0; row <= ROWS; ++row) {
        const double y = frame.top + row * frame.cell;
        svg += "<line x1=\"" + MarkupNumber(frame.left) + "\" y1=\"" + MarkupNumber(y) + "\" x2=\"" +
               MarkupNumber(frame.left + frame.Width()) + "\" y2=\"" + MarkupNumber(y) + "\"/>";
    }
    svg += "</g>";
    // Beyond these lines an escaper has got away.
    const double boundaryX = frame.X(Constants::MIN_X_BOUNDARY - STEP * 0.5);
    // The half step puts the line on the lower edge of the boundary position's cell instead of
    // through its centre; for x it is the cell's left edge.
    const double boundaryY = frame.Y(Constants::MIN_Z_BOUNDARY - STEP * 0.5);
    svg += "<g class=\"exit-boundary\" stroke=\"" + std::string(EXIT_FILL) +
           "\" stroke-width=\"1\" stroke-dasharray=\"4 3\"><line x1=\"" + MarkupNumber(boundaryX) + "\" y1=\"" +
           MarkupNumber(frame.top) + "\" x2=\"" + MarkupNumber(boundaryX) + "\" y2=\"" +
           MarkupNumber(frame.top + frame.Height()) + "\"/><line x1=\"" + MarkupNumber(frame.left) + "\" y1=\"" +
           MarkupNumber(boundaryY) + "\" x2=\"" + MarkupNumber(frame.left + frame.Width()) + "\" y2=\"" +
           MarkupNumber(boundaryY) + "\"/></g>";
}

void DrawObstacles(std::string& svg, const BoardPicture& picture, const Frame& frame) {
    // Clipped to the board: a box may reach beyond its edge.
    const double left = frame.X(Constants::MIN_X - STEP * 0.5);
    // Half a step beyond the outermost position is the outer edge of its cell, so this equals
    // frame.left + Width().
    const double right = frame.X(Constants::MAX_X + STEP * 0.5);
    const double top = frame.Y(Constants::MAX_Z + STEP * 0.5);
    const double bottom = frame.Y(Constants::MIN_Z - STEP * 0.5);
    for (const BoxObstacle& box : picture.obstacles) {
        const double x0 = std::clamp(frame.X(box.center.x - box.size.x * 0.5), left, right);
        const double x1 = std::clamp(frame.X(box.center.x + box.size.x * 0.5), left, right);
        // The greater z gives the smaller pixel y, so y0 is the upper edge.
        const double y0 = std::clamp(frame.Y(box.center.z + box.size.z * 0.5), top, bottom);
        const double y1 = std::clamp(frame.Y(box.center.z - box.size.z * 0.5), top, bottom);
        // A box wholly beyond one edge has both sides clamped to the same value and leaves nothing
        // to draw.
        if (x1 <= x0 || y1 <= y0) continue;
        svg += Rect(x0, y0, x1 - x0, y1 - y0, std::string("class=\"obstacle\" fill=\"") + OBSTACLE_FILL + "\"");
    }
}

// Needs the arrow shapes among the SVG's definitions; DrawBoardSvg writes them on the same
// condition as this call, a chaser being set. The longest distance is found first because each
// colour is relative to it.
void DrawMoves(std::string& svg, const BoardPicture& picture, const Frame& frame) {
    int32_t maxSteps = 0;
    for (const PictureCell& cell : picture.cells) maxSteps = std::max(maxSteps, cell.exitSteps.value_or(0));
    for (const PictureCell& cell : picture.cells) {
        if (cell.kind == CellKind::Blocked) continue;
        const double cx = frame.X(cell.x);
        const double cy = frame.Y(cell.z);
        if (!cell.moveIndex) {
            svg += Circle(cx, cy, frame.cell * 0.16,
                          std::string("class=\"no-move\" fill=\"none\" stroke=\"") + NO_ENTRY_STROKE +
                              "\" data-escaper=\"" + std::to_string(cell.x) + "," + std::to_string(cell.z) + "\"");
            continue;
        }
        const std::string colour = cell.exitSteps ? ExitDistanceColour(*cell.exitSteps, maxSteps) : NO_ENTRY_STROKE;
        const int32_t move = *cell.moveIndex;
        const std::string data = "class=\"move\" data-escaper=\"" + std::to_string(cell.x) + "," +
                                 std::to_string(cell.z) + "\" data-move=\"" + std::to_string(move) + "\" fill=\"" +
                                 colour + "\"";
        // Arrow ids exist for 0 to 3. The shape is outlined about the origin, so x and y move it
        // to the cell's centre. Another index, such as 4, becomes a dot with the same data
        // attributes.
        if (move >= 0 && move < 4) {
            svg += "<use " + data + " href=\"#arrow" + std::to_string(move) + "\" x=\"" + MarkupNumber(cx) + "\" y=\"" +
                   MarkupNumber(cy) + "\"/>";
        } else {
            svg += Circle(cx, cy, frame.cell * 0.13, data);
        }
    }
}

void DrawExitsAndStarts(std::string& svg, const BoardPicture& picture, const Frame& frame) {
    int32_t maxCount = 0;
    for (const int32_t count : picture.exitCounts) maxCount = std::max(maxCount, count);
    for (size_t i = 0; i < picture.exits.size(); ++i) {
        const Vec3& exit = picture.exits[i];
        const double x = frame.X(exit.x);
        const double y = frame.Y(exit.z);
        const double half = frame.cell * 0.38;
        svg += Rect(x - half, y - half, half * 2, half * 2,
                    std::string("class=\"exit\" fill=\"none\" stroke=\"") + EXIT_FILL + "\" stroke-width=\"2\"");
        // exitCounts runs parallel to exits but may be empty or shorter, hence the bounds check. A
        // count above 0 also puts maxCount above 0, so the division below is defined.
        if (i < picture.exitCounts.size() && picture.exitCounts[i] > 0) {
            // Counts of 4 and 16 give radii of 0.9 and 1.35 cells when 16 is the largest. An exit
            // in an edge cell has half a cell plus one cell of padding around it, so even the
            // largest circle fits.
            const int32_t count = picture.exitCounts[i];
            // The area grows with the count.
            const double radius = frame.cell * (0.45 + 0.9 * std::sqrt(static_cast<double>(count) / maxCount));
            svg += Circle(x, y, radius,
                          "class=\"escape-count\" data-count=\"" + std::to_string(count) + "\" fill=\"" + EXIT_FILL +
                              "\" fill-opacity=\"0.55\" stroke=\"" + EXIT_FILL + "\"");
            svg += Text(x, y + frame.cell * 0.22, std::max(10.0, frame.cell * 0.75), std::to_string(count),
                        "text-anchor=\"middle\" fill=\"#ffffff\" font-weight=\"bold\"");
        }
    }
    const double radius = frame.cell * 0.3;
    for (size_t i = 0; i < picture.escaperStarts.size(); ++i) {
        const Vec3& start = picture.escaperStarts[i];
        svg += Circle(
            frame.X(start.x), frame.Y(start.z), radius,
            std::string("class=\"escaper-start\" fill=\"none\" stroke=\"") + ESCAPER_FILL + "\" stroke-width=\"2\"");
        svg += Text(frame.X(start.x), frame.Y(start.z) + frame.cell * 0.17, frame.cell * 0.45, std::to_string(i + 1),
                    std::string("text-anchor=\"middle\" fill=\"") + ESCAPER_FILL + "\"");
    }
    svg += Circle(frame.X(picture.chaserStart.x), frame.Y(picture.chaserStart.z), radius,
                  std::string("class=\"chaser-start\" fill=\"none\" stroke=\"") + CHASER_FILL +
                      "\" stroke-width=\"2\" stroke-dasharray=\"3 2\"");
    // Drawn last and wider than the start's ring, so a chaser standing on its start covers that
    // ring.
    if (picture.chaser) {
        svg += Circle(frame.X(picture.chaser->x), frame.Y(picture.chaser->z), frame.cell * 0.42,
                      std::string("class=\"chaser\" fill=\"") + CHASER_FILL + "\" stroke=\"#ffffff\"");
    }
}

// One row of swatches and words under the board; answers the height used.
double DrawLegend(std::string& svg, const BoardPicture& picture, const Frame& frame, double top) {
    const double size = 10.0;
    double x = MARGIN;
    double y = top;
    const auto entry = [&](const std::string& swatch, std::string_view words) {
        // An estimate, as the real text width is not known here: swatch, gap, 6 pixels per
        // character and the space before the next entry. The word "exit" takes 10 + 6 + 24 + 14 =
        // 54 pixels.
        const double width = size + 6.0 + 6.0 * static_cast<double>(words.size()) + 14.0;
        // Wraps when the entry would pass the board's right edge. The test of x keeps an entry
        // wider than the board from leaving an empty row before it.
        if (x + width > frame.left + frame.Width() && x > MARGIN) {
            x = MARGIN;
            y += LEGEND_ROW_HEIGHT;
        }
        svg += "<g transform=\"translate(" + MarkupNumber(x) + " " + MarkupNumber(y) + ")\">" + swatch +
               Text(size + 4.0, size - 1.0, 11.0, words) + "</g>";
        x += width;
    };
    const std::string square = "<rect width=\"" + MarkupNumber(size) + "\" height=\"" + MarkupNumber(size) + "\" ";
    entry(square + "fill=\"" + OBSTACLE_FILL + "\"/>", "obstacle");
    entry(square + "fill=\"" + BLOCKED_FILL + "\"/>", "blocked");
    entry(square + "fill=\"url(#pocket)\"/>", "pocket (no way to an exit)");
    entry(square + "fill=\"none\" stroke=\"" + EXIT_FILL + "\" stroke-width=\"2\"/>", "exit");
    entry("<circle cx=\"5\" cy=\"5\" r=\"4\" fill=\"none\" stroke=\"" + std::string(ESCAPER_FILL) + "\"/>",
          "escaper starts");
    entry("<circle cx=\"5\" cy=\"5\" r=\"4\" fill=\"none\" stroke=\"" + std::string(CHASER_FILL) +
              "\" stroke-dasharray=\"3 2\"/>",
          "chaser start");
    if (picture.chaser) {
        entry("<circle cx=\"5\" cy=\"5\" r=\"5\" fill=\"" + std::string(CHASER_FILL) + "\"/>", "chaser");
        entry(square + "fill=\"" + CHASER_FIRST_FILL + "\"/>", "the chaser gets there first");
        entry("<circle cx=\"5\" cy=\"5\" r=\"4\" fill=\"none\" stroke=\"" + std::string(NO_ENTRY_STROKE) + "\"/>",
              "no planned move");
        entry("<circle cx=\"5\" cy=\"5\" r=\"3\" fill=\"" + ExitDistanceColour(0, 1) + "\"/>", "stands still");
        // The colour scale of the arrows.
        int32_t maxSteps = 0;
        // Has to be the same maximum as in DrawMoves, or the number at the end of the scale would
        // not fit the arrows' colours.
        for (const PictureCell& cell : picture.cells) maxSteps = std::max(maxSteps, cell.exitSteps.value_or(0));
        std::string scale = "<defs><linearGradient id=\"exit-scale\">";
        // Five stops at hues 0, 55, 110, 165 and 220. A gradient blends the colours of
        // neighbouring stops, not their hues, so two stops alone would miss the yellow and green
        // that the arrows have.
        for (int i = 0; i <= 4; ++i) {
            scale += "<stop offset=\"" + MarkupNumber(i * 0.25, 2) + "\" stop-color=\"" +
                     ExitDistanceColour(i * 25, 100) + "\"/>";
        }
        scale += "</linearGradient></defs><rect width=\"60\" height=\"" + MarkupNumber(size) +
                 "\" fill=\"url(#exit-scale)\"/>";
        x = MARGIN;
        y += LEGEND_ROW_HEIGHT;
        svg += "<g transform=\"translate(" + MarkupNumber(x) + " " + MarkupNumber(y) + ")\">" + scale +
               Text(66.0, size - 1.0, 11.0,
                    "arrow colour: the escaper's steps to its nearest exit, 0 to " + std::to_string(maxSteps)) +
               "</g>";
    }
    // y is the top of the last row, so one more row height gives its bottom edge.
    return y + LEGEND_ROW_HEIGHT - top;
}

}  // namespace

// Expects a cellSize above 0; a negative one would swap the bounds that DrawObstacles gives to
// std::clamp, which needs the lower one first.
std::string DrawBoardSvg(const BoardPicture& picture, double cellSize) {
    Frame frame;
    frame.cell = cellSize;
    const double titleSize = std::max(11.0, cellSize * 0.6);
    // Room round the board for the circles of the escapes at exits on its edges.
    const double pad = picture.exitCounts.empty() ? 0.0 : cellSize;
    frame.left = MARGIN + pad;
    // With a cell size of 20 and a title the board starts at 8 + 12 + 6 = 26 pixels; exit counts
    // add a cell and make it 46.
    frame.top = MARGIN + (picture.title.empty() ? 0.0 : titleSize + 6.0) + pad;

    std::string body;
    DrawCells(body, picture, frame);
    DrawGrid(body, frame);
    DrawObstacles(body, picture, frame);
    if (picture.chaser) DrawMoves(body, picture, frame);
    DrawExitsAndStarts(body, picture, frame);
    std::string legend;
    const double legendTop = frame.top + frame.Height() + 8.0 + pad;
    const double legendHeight = DrawLegend(legend, picture, frame, legendTop);

    // Twice left, so the right side gets the same margin and padding.
    const double width = frame.Width() + 2 * frame.left;
    const double height = legendTop + legendHeight + MARGIN;
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"board\" width=\"" + MarkupNumber(width) +
                      "\" height=\"" + MarkupNumber(height) + "\" viewBox=\"0 0 " + MarkupNumber(width) + " " +
                      MarkupNumber(height) + "\" font-family=\"sans-serif\">";
    // The stripes are laid out in the picture's coordinates, so they run on from one pocket cell
    // to the next. The legend uses the pattern too, so it is defined even when no cell is a
    // pocket.
    svg +=
        "<defs><pattern id=\"pocket\" width=\"6\" height=\"6\" patternUnits=\"userSpaceOnUse\" "
        "patternTransform=\"rotate(45)\"><rect width=\"6\" height=\"6\" fill=\"#e9def3\"/><line x1=\"0\" "
        "y1=\"0\" x2=\"0\" y2=\"6\" stroke=\"" +
        std::string(POCKET_STROKE) + "\" stroke-width=\"2\"/></pattern>";
    if (picture.chaser) {
        for (int32_t move = 0; move < 4; ++move) svg += ArrowShape(move, cellSize);
    }
    svg += "</defs>";
    // Has to come before the body, or it would cover the board.
    svg += Rect(0, 0, width, height, std::string("fill=\"") + BACKGROUND + "\"");
    if (!picture.title.empty()) svg += Text(MARGIN, MARGIN + titleSize, titleSize, picture.title);
    svg += body + legend + "</svg>\n";
    return svg;
}

}  // namespace cornered
