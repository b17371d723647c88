/*
 * Renders exhibit pictures with QPainter into white ARGB32 images with a fixed resolution.
 * drawExhibit sends "console" exhibits to drawConsole, which sizes the image to its text, and
 * every other kind to drawTopology. drawTopology paints on the exhibit's given size in layers:
 * links, then nodes (an icon from the nodeIcon table or a plain box, with the name and label
 * below), link labels, a notes box, the title bar and a border. layoutNode computes each node's
 * rectangles once, and they drive both the drawing and the fit and overlap checks that produce
 * warnings. Fonts are chosen by family with a style hint and a pixel size.
 */
#include "ExhibitDrawer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cmath>

namespace banktool {

namespace {

// 96 dots per inch, so every picture carries the same resolution field.
constexpr int kDotsPerMeter = 3780;
// Both kinds of picture reserve this strip at the top. drawTopology also keeps nodes and labels
// kMargin inside the remaining area.
constexpr double kTitleBarHeight = 30.0;
constexpr double kMargin = 4.0;

const QColor kInk(0x1d, 0x27, 0x31);
const QColor kLabelInk(0x34, 0x49, 0x5e);
const QColor kLinkPen(0x56, 0x63, 0x6f);
const QColor kDeviceBlue(0x1b, 0x6a, 0xa5);
const QColor kDeviceBlueDark(0x0f, 0x4c, 0x7a);
const QColor kDeviceBlueLight(0x4a, 0x8f, 0xc4);
const QColor kTitleBar(0x2f, 0x3d, 0x4c);

// Pixel sizes rather than point sizes keep text the same size whatever resolution the image
// carries.
QFont sansFont(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QFont monoFont(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QImage blankImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    image.fill(Qt::white);
    return image;
}

// Expands each tab to the next multiple of eight columns, drops carriage returns and splits on
// line feeds. For example, "ab\tc" puts c at column 8: the column is 2, so 6 spaces are added. The
// column counts from the last '\n' already copied; with none, lastIndexOf gives -1 and the column
// is the whole length.
QStringList textLines(const QString &text)
{
    QString expanded;
    for (const QChar c : text) {
        if (c == QLatin1Char('\t')) {
            const int column = static_cast<int>(expanded.size() - expanded.lastIndexOf(QLatin1Char('\n')) - 1);
            expanded += QString(8 - column % 8, QLatin1Char(' '));
        } else if (c != QLatin1Char('\r')) {
            expanded += c;
        }
    }
    return expanded.split(QLatin1Char('\n'));
}

// The size of a block of lines in a font.
QSizeF blockSize(const QFontMetricsF &metrics, const QStringList &lines)
{
    double width = 0;
    for (const QString &line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    // One full line height plus one line spacing for each further line; for example, three lines
    // give height + 2 × lineSpacing.
    return {width, metrics.height() + (lines.size() - 1) * metrics.lineSpacing()};
}

// Lines centred on centreX, the first line's top at top.
void drawCentredLines(QPainter &p, const QStringList &lines, double centreX, double top)
{
    const QFontMetricsF metrics(p.font());
    // drawText places text by its baseline, so the top edge is moved down by the ascent.
    double baseline = top + metrics.ascent();
    for (const QString &line : lines) {
        p.drawText(QPointF(centreX - metrics.horizontalAdvance(line) / 2, baseline), line);
        baseline += metrics.lineSpacing();
    }
}

// The shaft stops head × 1.3 short of the tip (7.15 px for the default head of 5.5), so the
// flat-capped line does not poke through the point. The triangle's base sits there, reaching head
// pixels to each side at right angles to the shaft.
void arrow(QPainter &p, QPointF from, QPointF to, const QColor &color, double width = 2.2, double head = 5.5)
{
    const QLineF line(from, to);
    const double angle = std::atan2(line.dy(), line.dx());
    const QPointF back(to.x() - head * 1.3 * std::cos(angle), to.y() - head * 1.3 * std::sin(angle));
    // save/restore keeps the pen and brush set here from leaking into the icon that called it.
    p.save();
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(from, back);
    QPolygonF tip;
    tip << to << QPointF(back.x() + head * std::sin(angle), back.y() - head * std::cos(angle))
        << QPointF(back.x() - head * std::sin(angle), back.y() + head * std::cos(angle));
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(tip);
    p.restore();
}

// ---- node icons, each drawn in a rectangle centred on the node ----

void drawRouter(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(kDeviceBlueDark, 1.5));
    p.setBrush(kDeviceBlue);
    p.drawEllipse(r.adjusted(1, 1, -1, -1));
    const QPointF c = r.center();
    const QColor white(Qt::white);
    // Two arrows leave the centre, two come in.
    arrow(p, c + QPointF(0, -4), c + QPointF(0, -19), white);
    // The vertical arrows run outward from 4 px to 19 px off centre. The horizontal ones run
    // inward from 20 px to 5 px.
    arrow(p, c + QPointF(0, 4), c + QPointF(0, 19), white);
    arrow(p, c + QPointF(-20, 0), c + QPointF(-5, 0), white);
    arrow(p, c + QPointF(20, 0), c + QPointF(5, 0), white);
}

// A box seen from the front and a little above and to the right: a light
// top, a dark side edged in the same dark, and the front in the face colour.
// Returns the front, where the icon's symbol goes.
QRectF drawBlock(QPainter &p, const QRectF &r, const QColor &face, const QColor &light, const QColor &dark)
{
    // front is r cut down by depth on the top and right. The top and side faces are drawn first,
    // and the front is painted over their shared edges.
    const double depth = 8;
    const QRectF front(r.left(), r.top() + depth, r.width() - depth, r.height() - depth);
    QPolygonF top;
    top << QPointF(front.left(), front.top()) << QPointF(front.left() + depth, r.top()) << QPointF(r.right(), r.top())
        << QPointF(front.right(), front.top());
    QPolygonF side;
    side << QPointF(front.right(), front.top()) << QPointF(r.right(), r.top())
         << QPointF(r.right(), front.bottom() - depth) << QPointF(front.right(), front.bottom());
    p.setPen(QPen(dark, 1.2));
    p.setBrush(light);
    p.drawPolygon(top);
    p.setBrush(dark);
    p.drawPolygon(side);
    p.setBrush(face);
    p.drawRect(front);
    return front;
}

void drawSwitch(QPainter &p, const QRectF &r)
{
    const QRectF front = drawBlock(p, r, kDeviceBlue, kDeviceBlueLight, kDeviceBlueDark);
    const QColor white(Qt::white);
    // Two rows, at 32% and 68% of the front's height. The upper pair points right and the lower
    // pair points left, each pair separated by a 6 px gap around the centre.
    const double upper = front.top() + front.height() * 0.32;
    const double lower = front.top() + front.height() * 0.68;
    arrow(p, QPointF(front.left() + 8, upper), QPointF(front.center().x() - 3, upper), white, 2.0, 4.5);
    arrow(p, QPointF(front.center().x() + 3, upper), QPointF(front.right() - 8, upper), white, 2.0, 4.5);
    arrow(p, QPointF(front.center().x() - 3, lower), QPointF(front.left() + 8, lower), white, 2.0, 4.5);
    arrow(p, QPointF(front.right() - 8, lower), QPointF(front.center().x() + 3, lower), white, 2.0, 4.5);
}

void drawL3Switch(QPainter &p, const QRectF &r)
{
    const QColor face(0x13, 0x6f, 0x78);
    // The top and side are derived from the face colour, lightened and darkened by the same factor
    // of 140.
    const QRectF front = drawBlock(p, r, face, face.lighter(140), face.darker(140));
    const QPointF c = front.center();
    const QColor white(Qt::white);
    arrow(p, c + QPointF(0, -3), c + QPointF(0, -front.height() / 2 + 3), white, 2.0, 4.5);
    arrow(p, c + QPointF(0, 3), c + QPointF(0, front.height() / 2 - 3), white, 2.0, 4.5);
    arrow(p, c + QPointF(-3, 0), c + QPointF(-front.width() / 2 + 4, 0), white, 2.0, 4.5);
    arrow(p, c + QPointF(3, 0), c + QPointF(front.width() / 2 - 4, 0), white, 2.0, 4.5);
}

void drawFirewall(QPainter &p, const QRectF &r)
{
    const QColor brick(0xb5, 0x47, 0x2f);
    p.setPen(QPen(brick.darker(150), 1.2));
    p.setBrush(brick);
    p.drawRect(r);
    p.setPen(QPen(QColor(0xf4, 0xe9, 0xe4), 1.6));
    // Four courses of bricks with mortar lines between them and vertical joints every third of the
    // width. Odd rows are shifted half a brick, and joints within 2 px of either side are skipped.
    const int rows = 4;
    const double rowHeight = r.height() / rows;
    const double brickWidth = r.width() / 3;
    for (int row = 0; row < rows; ++row) {
        const double top = r.top() + row * rowHeight;
        if (row > 0)
            p.drawLine(QPointF(r.left(), top), QPointF(r.right(), top));
        const double offset = (row % 2) ? brickWidth / 2 : 0.0;
        for (double x = r.left() + offset + brickWidth; x < r.right() - 2; x += brickWidth) {
            if (x > r.left() + 2)
                p.drawLine(QPointF(x, top), QPointF(x, top + rowHeight));
        }
    }
    // The outline is drawn again last so the mortar lines do not cover the edge.
    p.setPen(QPen(brick.darker(150), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

void drawServer(QPainter &p, const QRectF &r)
{
    const QColor body(0x5d, 0x6d, 0x7e);
    p.setPen(QPen(body.darker(150), 1.2));
    p.setBrush(body);
    p.drawRoundedRect(r, 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc9, 0xd3, 0xdc));
    for (int bay = 0; bay < 3; ++bay)
        p.drawRect(QRectF(r.left() + 6, r.top() + 7 + bay * 9, r.width() - 12, 4));
    p.setBrush(QColor(0x3c, 0xc2, 0x5a));
    p.drawEllipse(QPointF(r.center().x(), r.bottom() - 8), 2.8, 2.8);
}

void drawHost(QPainter &p, const QRectF &r)
{
    // The screen leaves 11 px at the bottom: 6 px for the neck and 5 px for the base.
    const QRectF screen(r.left(), r.top(), r.width(), r.height() - 11);
    p.setPen(QPen(QColor(0x26, 0x32, 0x3e), 1.2));
    p.setBrush(QColor(0x3b, 0x4a, 0x5a));
    p.drawRoundedRect(screen, 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xbf, 0xe0, 0xf5));
    p.drawRect(screen.adjusted(4, 4, -4, -4));
    p.setBrush(QColor(0x3b, 0x4a, 0x5a));
    p.drawRect(QRectF(r.center().x() - 4, screen.bottom(), 8, 6));
    p.drawRoundedRect(QRectF(r.center().x() - 14, r.bottom() - 5, 28, 5), 2, 2);
}

// Five ellipses placed at fractions of r's width and height, so the shape scales with the node's
// icon size. simplified() merges their overlapping outlines so only the outer edge gets stroked.
QPainterPath cloudPath(const QRectF &r)
{
    QPainterPath path;
    const double w = r.width();
    const double h = r.height();
    auto bump = [&](double cx, double cy, double rx, double ry) {
        QPainterPath circle;
        circle.addEllipse(QPointF(r.left() + cx * w, r.top() + cy * h), rx * w, ry * h);
        path = path.united(circle);
    };
    bump(0.50, 0.58, 0.40, 0.40);
    bump(0.22, 0.64, 0.20, 0.33);
    bump(0.78, 0.64, 0.20, 0.33);
    bump(0.36, 0.36, 0.19, 0.33);
    bump(0.62, 0.32, 0.22, 0.31);
    return path.simplified();
}

void drawCloud(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(QColor(0x7f, 0x95, 0xab), 1.6));
    p.setBrush(QColor(0xe6, 0xee, 0xf6));
    p.drawPath(cloudPath(r));
}

void drawAccessPoint(QPainter &p, const QRectF &r)
{
    // The radio arcs stand clear of any link drawn to the centre.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The white backing reaches 2 px past the left, right and top of r so that it hides link lines
    // under the arcs.
    p.drawRoundedRect(r.adjusted(-2, -2, 2, 0), 8, 8);
    const QRectF puck(r.left(), r.bottom() - 16, r.width(), 16);
    p.setPen(QPen(kDeviceBlueDark, 1.2));
    p.setBrush(kDeviceBlue);
    p.drawRoundedRect(puck, 7, 7);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x7d, 0xe0, 0x8a));
    p.drawEllipse(QPointF(puck.center().x(), puck.center().y()), 2.5, 2.5);
    const QPointF origin(puck.center().x(), puck.top() - 1);
    p.setPen(QPen(kDeviceBlue, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (double radius : {7.0, 14.0, 21.0}) {
        const QRectF box(origin.x() - radius, origin.y() - radius, 2 * radius, 2 * radius);
        // Qt angles are in sixteenths of a degree. Each arc starts at 45° and spans 90°, the upper
        // quarter of a circle centred just above the puck, at radii 7, 14 and 21.
        p.drawArc(box, 45 * 16, 90 * 16);
    }
}

void drawStorage(QPainter &p, const QRectF &r)
{
    const QColor body(0x7a, 0x5e, 0xa8);
    const double cap = 12;
    QPainterPath cylinder;
    cylinder.moveTo(r.left(), r.top() + cap / 2);
    cylinder.lineTo(r.left(), r.bottom() - cap / 2);
    // The outline runs down the left side, along the lower half-ellipse, up the right side and
    // back over the upper half-ellipse. Two band arcs and the lid ellipse are then drawn over the
    // body.
    cylinder.arcTo(QRectF(r.left(), r.bottom() - cap, r.width(), cap), 180, 180);
    cylinder.lineTo(r.right(), r.top() + cap / 2);
    cylinder.arcTo(QRectF(r.left(), r.top(), r.width(), cap), 0, -180);
    p.setPen(QPen(body.darker(150), 1.2));
    p.setBrush(body);
    p.drawPath(cylinder);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(body.lighter(150), 1.2));
    for (double y : {r.top() + r.height() * 0.42, r.top() + r.height() * 0.68})
        p.drawArc(QRectF(r.left(), y - cap / 2, r.width(), cap), 180 * 16, 180 * 16);
    p.setPen(QPen(body.darker(150), 1.2));
    p.setBrush(body.lighter(130));
    p.drawEllipse(QRectF(r.left(), r.top(), r.width(), cap));
}

// Every kind of node: the size of its icon and how it is drawn.
struct NodeIcon {
    QSizeF size;
    void (*draw)(QPainter &, const QRectF &);
};

// Returns a pointer into a function-local static table, valid for the program's lifetime, or
// nullptr when kind matches none of the entries exactly (the match is case-sensitive).
const NodeIcon *nodeIcon(const QString &kind)
{
    static const QHash<QString, NodeIcon> icons{
        {QStringLiteral("router"), {{52, 52}, drawRouter}},     {QStringLiteral("switch"), {{70, 40}, drawSwitch}},
        {QStringLiteral("l3switch"), {{56, 46}, drawL3Switch}}, {QStringLiteral("firewall"), {{58, 42}, drawFirewall}},
        {QStringLiteral("server"), {{34, 52}, drawServer}},     {QStringLiteral("host"), {{50, 46}, drawHost}},
        {QStringLiteral("cloud"), {{110, 62}, drawCloud}},      {QStringLiteral("ap"), {{48, 40}, drawAccessPoint}},
        {QStringLiteral("storage"), {{46, 50}, drawStorage}},
    };
    const auto found = icons.constFind(kind);
    return found == icons.constEnd() ? nullptr : &*found;
}

// A default QSizeF is empty, which isKnownNodeKind and layoutNode read as an unknown kind.
QSizeF iconSize(const QString &kind)
{
    const NodeIcon *icon = nodeIcon(kind);
    return icon ? icon->size : QSizeF();
}

// ---- topology ----

struct NodeLayout {
    // Points into exhibit.nodes, so a layout is valid only while that exhibit lives.
    const Node *node = nullptr;
    bool known = true;
    QRectF icon;
    QStringList nameLines; // below the icon; empty when the name is inside it
    QRectF nameBox;
    QStringList labelLines;
    QRectF labelBox;

    QRectF bounds() const { return icon.united(nameBox).united(labelBox); }
    bool overlaps(const QRectF &r) const
    {
        return r.intersects(icon) || r.intersects(nameBox) || r.intersects(labelBox);
    }
};

// An unknown kind gets a box at least 60 px wide, or the name's width plus 20, by 34 px high; a
// 100 px name gives a 120×34 box. A known, non-cloud node gets its name 3 px below the icon in a
// box padded 2 px on each side. The label goes below the name, or directly below the icon when the
// name is drawn inside it.
NodeLayout layoutNode(const Node &node)
{
    NodeLayout layout;
    layout.node = &node;
    const QPointF centre(node.x, node.y);
    QSizeF size = iconSize(node.kind);
    layout.known = !size.isEmpty();
    const QFontMetricsF nameMetrics(sansFont(12, true));
    if (!layout.known) {
        // A plain box around the name.
        size = QSizeF(std::max(60.0, nameMetrics.horizontalAdvance(node.name) + 20), 34);
    }
    layout.icon = QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());

    double below = layout.icon.bottom() + 3;
    if (layout.known && node.kind != QLatin1String("cloud")) {
        layout.nameLines = QStringList{node.name};
        const QSizeF nameSize = blockSize(nameMetrics, layout.nameLines);
        layout.nameBox = QRectF(centre.x() - nameSize.width() / 2 - 2, below, nameSize.width() + 4, nameSize.height());
        below = layout.nameBox.bottom();
    }
    if (!node.label.isEmpty()) {
        layout.labelLines = textLines(node.label);
        const QSizeF labelSize = blockSize(QFontMetricsF(sansFont(11)), layout.labelLines);
        layout.labelBox =
            QRectF(centre.x() - labelSize.width() / 2 - 2, below, labelSize.width() + 4, labelSize.height());
    }
    return layout;
}

void drawNode(QPainter &p, const NodeLayout &layout)
{
    const Node &node = *layout.node;
    p.save();
    // Each icon function changes the pen and brush without restoring them, hence the save/restore
    // around it.
    if (const NodeIcon *icon = nodeIcon(node.kind)) {
        icon->draw(p, layout.icon);
    } else {
        p.setPen(QPen(QColor(0x6b, 0x77, 0x85), 2));
        p.setBrush(QColor(0xf3, 0xf5, 0xf7));
        p.drawRect(layout.icon);
    }
    p.restore();

    p.save();
    p.setFont(sansFont(12, true));
    p.setPen(kInk);
    if (layout.nameLines.isEmpty()) {
        // Cloud and plain box: the name inside.
        const QFontMetricsF metrics(p.font());
        // The top is set half a line height above the centre so the single line sits centred
        // vertically; a cloud's name is moved 3 px lower.
        drawCentredLines(p, {node.name}, layout.icon.center().x(),
                         layout.icon.center().y() - metrics.height() / 2
                             + (node.kind == QLatin1String("cloud") ? 3 : 0));
    } else {
        // The white fill hides any link passing under the name; the label gets the same treatment
        // below.
        p.fillRect(layout.nameBox, Qt::white);
        drawCentredLines(p, layout.nameLines, layout.nameBox.center().x(), layout.nameBox.top());
    }
    if (!layout.labelLines.isEmpty()) {
        p.fillRect(layout.labelBox, Qt::white);
        p.setFont(sansFont(11));
        p.setPen(kLabelInk);
        drawCentredLines(p, layout.labelLines, layout.labelBox.center().x(), layout.labelBox.top());
    }
    p.restore();
}

// Left and top are floored and right and bottom ceiled, so the span shown encloses the rectangle:
// left 3.5 and right 10.2 give "x 3..11".
QString describe(const QRectF &r)
{
    return QStringLiteral("x %1..%2, y %3..%4")
        .arg(qFloor(r.left()))
        .arg(qCeil(r.right()))
        .arg(qFloor(r.top()))
        .arg(qCeil(r.bottom()));
}

QImage drawTopology(const Exhibit &exhibit, QList<Diagnostic> *warnings)
{
    auto warn = [&](const Location &where, const QString &message) {
        if (warnings)
            warnings->append({where, QStringLiteral("exhibit %1: %2").arg(exhibit.file, message), true});
    };

    QImage image = blankImage(exhibit.width, exhibit.height);
    const QRectF canvas(0, 0, exhibit.width, exhibit.height);
    const QRectF drawingArea = canvas.adjusted(kMargin, kTitleBarHeight + kMargin, -kMargin, -kMargin);

    QList<NodeLayout> layouts;
    // Link ends are found by node name. A later node with the same name replaces the earlier
    // centre.
    QHash<QString, QPointF> centres;
    for (const Node &node : exhibit.nodes) {
        layouts.append(layoutNode(node));
        centres.insert(node.name, QPointF(node.x, node.y));
    }

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Links first, so the nodes cover their ends.
    for (const Link &link : exhibit.links) {
        QPen pen(kLinkPen, 2.2, link.dashed ? Qt::DashLine : Qt::SolidLine, Qt::FlatCap);
        p.setPen(pen);
        p.drawLine(centres.value(link.from), centres.value(link.to));
    }

    for (const NodeLayout &layout : std::as_const(layouts)) {
        drawNode(p, layout);
        // The node is still drawn when it does not fit; its whole bounds (icon, name and label)
        // must lie inside drawingArea to avoid a warning.
        if (!drawingArea.contains(layout.bounds()))
            warn(layout.node->where, QStringLiteral("node %1 (%2) does not fit in the drawing area %3")
                                         .arg(layout.node->name, describe(layout.bounds()), describe(drawingArea)));
    }

    // Link labels last, readable over anything they cross.
    p.setFont(sansFont(11));
    const QFontMetricsF labelMetrics(p.font());
    QList<QRectF> labelBoxes;
    for (const Link &link : exhibit.links) {
        if (link.label.isEmpty())
            continue;
        const QStringList lines = textLines(link.label);
        const QSizeF size = blockSize(labelMetrics, lines);
        // The label is centred on the link's midpoint, padded 4 px on each side and 2 px above and
        // below.
        const QPointF middle = (centres.value(link.from) + centres.value(link.to)) / 2;
        const QRectF box(middle.x() - size.width() / 2 - 4, middle.y() - size.height() / 2 - 2, size.width() + 8,
                         size.height() + 4);
        p.setPen(QPen(QColor(0xb8, 0xc0, 0xc8), 1));
        p.setBrush(Qt::white);
        p.drawRect(box);
        p.setPen(kInk);
        drawCentredLines(p, lines, middle.x(), box.top() + 2);
        if (!drawingArea.contains(box))
            warn(link.where, QStringLiteral("the label of the link %1 - %2 (%3) does not fit in the drawing area")
                                 .arg(link.from, link.to, describe(box)));
        for (const NodeLayout &layout : std::as_const(layouts)) {
            if (layout.overlaps(box))
                warn(link.where, QStringLiteral("the label of the link %1 - %2 covers node %3")
                                     .arg(link.from, link.to, layout.node->name));
        }
        // Only labels drawn earlier are compared, so each overlapping pair is reported once, on
        // the later link.
        for (const QRectF &other : std::as_const(labelBoxes)) {
            if (box.intersects(other))
                warn(link.where,
                     QStringLiteral("the label of the link %1 - %2 covers another link label").arg(link.from, link.to));
        }
        labelBoxes.append(box);
    }

    // Notes at the bottom left, last note lowest.
    if (!exhibit.notes.isEmpty()) {
        p.setFont(sansFont(11));
        const QFontMetricsF metrics(p.font());
        QStringList lines;
        for (const QString &note : exhibit.notes)
            lines.append(textLines(note));
        const QSizeF size = blockSize(metrics, lines);
        // The box is anchored 10 px from the left and bottom edges, with 8 px of padding on each
        // side and 4 px above and below the text.
        const QRectF box(10, exhibit.height - 10 - size.height() - 8, size.width() + 16, size.height() + 8);
        p.setPen(QPen(QColor(0xc4, 0xcc, 0xd4), 1));
        p.setBrush(QColor(0xf6, 0xf8, 0xfa));
        p.drawRect(box);
        p.setPen(kLabelInk);
        double baseline = box.top() + 4 + metrics.ascent();
        for (const QString &line : std::as_const(lines)) {
            p.drawText(QPointF(box.left() + 8, baseline), line);
            baseline += metrics.lineSpacing();
        }
        const Location where = exhibit.where;
        if (!drawingArea.contains(box))
            warn(where, QStringLiteral("the notes (%1) do not fit in the drawing area").arg(describe(box)));
        for (const NodeLayout &layout : std::as_const(layouts)) {
            if (layout.overlaps(box))
                warn(where, QStringLiteral("the notes cover node %1").arg(layout.node->name));
        }
    }

    // The title bar.
    p.fillRect(QRectF(0, 0, exhibit.width, kTitleBarHeight), kTitleBar);
    p.setFont(sansFont(13, true));
    p.setPen(Qt::white);
    const QFontMetricsF titleMetrics(p.font());
    // Leaves 12 px on each side. Any elision of the title triggers a warning, and the shortened
    // text is what gets drawn.
    const double room = exhibit.width - 24;
    const QString title = titleMetrics.elidedText(exhibit.title, Qt::ElideRight, room);
    if (title != exhibit.title)
        warn(exhibit.where, QStringLiteral("the title is too long for the width %1").arg(exhibit.width));
    // Centres the title's line box vertically within the bar.
    p.drawText(QPointF(12, (kTitleBarHeight - titleMetrics.height()) / 2 + titleMetrics.ascent()), title);

    p.setPen(QPen(QColor(0x9a, 0xa5, 0xb1), 1));
    p.setBrush(Qt::NoBrush);
    // At the 0.5 offset the 1 px antialiased border falls on whole pixel rows and columns instead
    // of blurring across two.
    p.drawRect(QRectF(0.5, 0.5, exhibit.width - 1, exhibit.height - 1));
    return image;
}

// ---- console ----

QImage drawConsole(const Exhibit &exhibit)
{
    const QFont textFont = monoFont(12);
    const QFont titleFont = monoFont(12, true);
    const QFontMetricsF metrics(textFont);
    const QFontMetricsF titleMetrics(titleFont);
    const QStringList lines = textLines(exhibit.lines);
    const double padding = 14;

    const double textWidth = std::max(blockSize(metrics, lines).width(), titleMetrics.horizontalAdvance(exhibit.title));
    // The width is the widest line or the title plus 14 px padding on each side, but never below
    // 360. The height is the title bar plus padding, the text block and padding again. The title
    // is never elided here, because the width grows to fit it, and no warnings are produced.
    const int width = std::max(360, qCeil(textWidth + 2 * padding));
    const int height =
        qCeil(kTitleBarHeight + padding + metrics.height() + (lines.size() - 1) * metrics.lineSpacing() + padding);

    QImage image = blankImage(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    p.fillRect(QRectF(0, 0, width, height), QColor(0x1d, 0x23, 0x2a));
    p.fillRect(QRectF(0, 0, width, kTitleBarHeight), QColor(0x3a, 0x44, 0x50));
    p.setFont(titleFont);
    p.setPen(QColor(0xf0, 0xf3, 0xf6));
    p.drawText(QPointF(padding, (kTitleBarHeight - titleMetrics.height()) / 2 + titleMetrics.ascent()), exhibit.title);

    p.setFont(textFont);
    p.setPen(QColor(0xe3, 0xe8, 0xee));
    double baseline = kTitleBarHeight + padding + metrics.ascent();
    for (const QString &line : lines) {
        p.drawText(QPointF(padding, baseline), line);
        baseline += metrics.lineSpacing();
    }
    return image;
}

} // namespace

bool isKnownNodeKind(const QString &kind)
{
    // A kind is known exactly when the icon table gives it a non-empty size.
    return !iconSize(kind).isEmpty();
}

QImage drawExhibit(const Exhibit &exhibit, QList<Diagnostic> *warnings)
{
    // Every kind other than "console", including an empty one, is drawn as a topology.
    if (exhibit.kind == QLatin1String("console"))
        return drawConsole(exhibit);
    return drawTopology(exhibit, warnings);
}

} // namespace banktool
