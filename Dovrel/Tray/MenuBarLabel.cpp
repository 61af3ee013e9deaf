/*
 * Turns the menu's title into what the tray shows: a symbol, plain text, or a mask image of the
 * text followed by a track tile. rendering picks the form; for the image, badgeContent lays
 * everything out in points, blankImage allocates the pixels, and the painting helpers fill them.
 * Only the opacity of the result carries meaning, which is why everything is drawn in black.
 */
#include "Dovrel/Tray/MenuBarLabel.h"

#include "DovrelCore/Dovrel.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <cmath>

using namespace Qt::StringLiterals;

namespace Dovrel {

namespace {

// These measures are in points; the pixel ratio comes in only when the image is allocated.
constexpr qreal rowPadding = 1;
constexpr qreal rowSpacing = 4;
constexpr qreal badgeHorizontalPadding = 2;
constexpr qreal badgeVerticalPadding = 0.5;
constexpr qreal badgeMinimumWidth = 11;
constexpr qreal badgeCornerRadius = 3;

QSizeF badgeSize(const QString &track, const QFont &font)
{
    const QFontMetricsF metrics(font);
    // Short tracks get the minimum width: an advance of 5 makes 5 + 4 = 9, raised to 11, while an
    // advance of 10 makes 14.
    const qreal width = std::max(badgeMinimumWidth, metrics.horizontalAdvance(track) + 2 * badgeHorizontalPadding);
    return {width, metrics.height() + 2 * badgeVerticalPadding};
}

std::optional<QImage> blankImage(const QSizeF &size, qreal scale)
{
    // Rounded up so that a fractional edge is not cut off: 40.3 points at ratio 2 is 80.6, hence
    // 81 pixels.
    const QSize pixels(int(std::ceil(size.width() * scale)), int(std::ceil(size.height() * scale)));
    if (pixels.isEmpty())
        return std::nullopt;
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // QImage reports a failed allocation by being null, and painting on a null image would do
    // nothing.
    if (image.isNull())
        return std::nullopt;
    // With the ratio set, a painter opened on the image takes coordinates in points, so it has to
    // be set before painting begins.
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    return image;
}

// The tile is filled black, then the track's glyphs erase it where they fall.
void paintBadge(QPainter &painter, const QRectF &rect, const QString &track, const QFont &font)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(rect, badgeCornerRadius, badgeCornerRadius);
    // This mode lowers the existing opacity by that of the source, so the opaque pen cuts the
    // glyphs out as holes.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    painter.setPen(Qt::black);
    painter.setFont(font);
    painter.drawText(rect, Qt::AlignCenter, track);
    // Back to the default mode, or later drawing with this painter would erase as well.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void prepare(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
}

} // namespace

MenuBarLabel::Rendering MenuBarLabel::rendering() const
{
    const DovrelCore::MenuBarDisplay display = title.display();
    // A symbol takes precedence over text, and the application's name is then what accessibility
    // tools read.
    if (const auto symbol = display.symbolName())
        return {Symbol{*symbol}, DovrelCore::Dovrel::name};

    const QString text = display.text();
    if (!title.quay)
        return {Text{text}, text};

    QString base = text;
    // The tile replaces the bracketed track: with quay 3, "Centre [3]" becomes "Centre". The
    // accessibility label keeps the full text.
    base.remove(u" ["_s + *title.quay + u']');
    if (auto image = renderBadgedTitle(base, *title.quay))
        return {Image{*image}, text};
    return {Text{base}, text};
}

MenuBarLabel::BadgeContent MenuBarLabel::badgeContent(const QString &text, const QString &track, const QFont &font)
{
    const QFont badgeFont = trackFont();
    const QFontMetricsF metrics(font);
    const QSizeF textSize(metrics.horizontalAdvance(text), metrics.height());
    const QSizeF tileSize = badgeSize(track, badgeFont);
    // The taller part sets the height and the other is centred in it: with text 16 high and a tile
    // 12 high, the tile starts at 2.
    const qreal height = std::max(textSize.height(), tileSize.height());

    const QRectF textRect(QPointF(rowPadding, (height - textSize.height()) / 2), textSize);
    const QRectF badgeRect(QPointF(textRect.right() + rowSpacing, (height - tileSize.height()) / 2), tileSize);
    // For text 50 wide and a tile 11 wide, the text spans 1 to 51 and the tile 55 to 66, giving a
    // width of 67.
    const QSizeF size(badgeRect.right() + rowPadding, height);
    return {text, font, textRect, track, badgeFont, badgeRect, size};
}

std::optional<QImage> MenuBarLabel::renderBadgedTitle(const QString &text, const QString &track)
{
    return renderBadgedTitle(text, track, screenScale());
}

std::optional<QImage> MenuBarLabel::renderBadgedTitle(const QString &text, const QString &track, qreal scale)
{
    const BadgeContent content = badgeContent(text, track, titleFont());
    auto image = blankImage(content.size, scale);
    if (!image)
        return std::nullopt;

    QPainter painter(&*image);
    prepare(painter);
    painter.setPen(Qt::black);
    painter.setFont(content.font);
    painter.drawText(content.textRect, Qt::AlignLeft | Qt::AlignVCenter, content.text);
    paintBadge(painter, content.badgeRect, content.track, content.trackFont);
    return image;
}

std::optional<QImage> MenuBarLabel::renderBadge(const QString &track, qreal scale)
{
    const QFont font = trackFont();
    const QSizeF size = badgeSize(track, font);
    auto image = blankImage(size, scale);
    if (!image)
        return std::nullopt;

    QPainter painter(&*image);
    prepare(painter);
    paintBadge(painter, QRectF(QPointF(0, 0), size), track, font);
    return image;
}

QFont MenuBarLabel::titleFont()
{
    QFont font = QGuiApplication::font();
    // Counted in points once drawn on an image with a pixel ratio: at ratio 2 it covers 26 device
    // pixels.
    font.setPixelSize(13);
    font.setWeight(QFont::Normal);
    return font;
}

QFont MenuBarLabel::trackFont()
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(9);
    font.setWeight(QFont::Bold);
    return font;
}

qreal MenuBarLabel::screenScale()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return screen->devicePixelRatio();
    return 2;
}

} // namespace Dovrel
