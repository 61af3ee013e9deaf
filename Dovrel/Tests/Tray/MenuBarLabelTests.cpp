/*
 * Tests how a trip title becomes a tray label: a tram symbol, plain text, or an image with the
 * track in a badge. The first tests compare the chosen rendering and the computed row layout with
 * expected values. The later ones look into the pixels, using the rectangles from badgeContent to
 * know where to look. Layout is measured in points and images in pixels, so positions are
 * multiplied by the image's device pixel ratio on the way.
 */
#include "Dovrel/Tray/MenuBarLabel.h"
#include "Dovrel/Tray/TramSymbol.h"

#include <QFontMetricsF>
#include <QtTest>

#include <cmath>

using namespace Qt::StringLiterals;
using Dovrel::MenuBarLabel;
using DovrelCore::DisruptionLevel;
using DovrelCore::MenuBarTitle;

namespace {

// The fixed delay of 3 shows up in the expected texts as S5 12:04+3; only the track and the
// disruption vary.
MenuBarTitle trip(std::optional<QString> quay, DisruptionLevel disruption = DisruptionLevel::none)
{
    return {u"S5"_s, u"12:04"_s, 3, disruption, std::move(quay)};
}

int alphaAt(const QImage &image, QPointF pointInPoints)
{
    const QPoint pixel = (pointInPoints * image.devicePixelRatio()).toPoint();
    return qAlpha(image.pixel(pixel));
}

// Pixels of the image inside rect (in points) whose alpha is exactly the given value.
int pixelsWithAlpha(const QImage &image, const QRectF &rect, int alpha)
{
    // toAlignedRect rounds outwards, so pixels that the rectangle only touches count too, and the
    // intersection keeps the loops inside the image. QRect's bottom and right are the last pixels
    // themselves, hence <= in the loops.
    const qreal scale = image.devicePixelRatio();
    const QRect pixels = QRectF(rect.topLeft() * scale, rect.size() * scale).toAlignedRect() & image.rect();
    int count = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            count += qAlpha(image.pixel(x, y)) == alpha ? 1 : 0;
    return count;
}

} // namespace

class MenuBarLabelTests : public QObject {
    Q_OBJECT

private slots:
    void choosesTheRendering_data();
    void choosesTheRendering();
    void badgeContentLaysOutTheRow_data();
    void badgeContentLaysOutTheRow();
    void rendersAtTheGivenScale();
    void cutsTheDigitsOutOfAnOpaqueTile();
    void drawsTheTramSymbolAsAMask();
};

void MenuBarLabelTests::choosesTheRendering_data()
{
    QTest::addColumn<MenuBarTitle>("title");
    QTest::addColumn<QString>("accessibilityLabel");
    QTest::addColumn<QString>("shownText");  // for a text rendering
    QTest::addColumn<QString>("badgeBase");  // for an image rendering

    QTest::newRow("no trip") << MenuBarTitle{} << u"Dovrel"_s << QString() << QString();
    // This title has a line and a track but no time. That is not enough for a text or a badge, so
    // it falls back to the symbol and the plain label.
    QTest::newRow("line and time only")
        << MenuBarTitle{u"S5"_s, std::nullopt, 0, DisruptionLevel::none, u"7"_s} << u"Dovrel"_s << QString() << QString();
    QTest::newRow("no track") << trip(std::nullopt) << u"S5 12:04+3"_s << u"S5 12:04+3"_s << QString();
    QTest::newRow("track") << trip(u"7"_s) << u"S5 12:04+3 [7]"_s << QString() << u"S5 12:04+3"_s;
    // The warning sign is followed by U+FE0E, which asks for its text form instead of an emoji.
    // The badge base carries the sign too, but not the track.
    QTest::newRow("disrupted with track") << trip(u"12A"_s, DisruptionLevel::disrupted)
                                          << u"\u26A0\uFE0E S5 12:04+3 [12A]"_s << QString()
                                          << u"\u26A0\uFE0E S5 12:04+3"_s;
}

void MenuBarLabelTests::choosesTheRendering()
{
    QFETCH(MenuBarTitle, title);
    QFETCH(QString, accessibilityLabel);
    QFETCH(QString, shownText);
    QFETCH(QString, badgeBase);

    const MenuBarLabel::Rendering rendering = MenuBarLabel{title}.rendering();
    QCOMPARE(rendering.accessibilityLabel, accessibilityLabel);
    // The filled column decides which rendering is expected: badgeBase the image, shownText the
    // text, and neither of them the symbol.
    if (!badgeBase.isEmpty()) {
        const auto *image = std::get_if<MenuBarLabel::Image>(&rendering.content);
        QVERIFY(image);
        // Compares pixel by pixel with an image drawn directly from the same parts. Rows with a
        // badgeBase must have a track, since the quay is dereferenced here.
        QCOMPARE(image->image, *MenuBarLabel::renderBadgedTitle(badgeBase, *title.quay));
    } else if (!shownText.isEmpty()) {
        QCOMPARE(rendering.content, (decltype(rendering.content){MenuBarLabel::Text{shownText}}));
    } else {
        QCOMPARE(rendering.content, (decltype(rendering.content){MenuBarLabel::Symbol{u"tram.fill"_s}}));
    }
}

void MenuBarLabelTests::badgeContentLaysOutTheRow_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("track");

    QTest::newRow("one digit") << u"S5 12:04+3"_s << u"7"_s;
    QTest::newRow("narrow digit") << u"IC 8 07:30"_s << u"1"_s;
    QTest::newRow("several characters") << u"S5 12:04+3"_s << u"12A"_s;
    QTest::newRow("long track") << u"RE 09:59"_s << u"Sektor 34"_s;
}

void MenuBarLabelTests::badgeContentLaysOutTheRow()
{
    QFETCH(QString, text);
    QFETCH(QString, track);

    const QFont font = MenuBarLabel::titleFont();
    const MenuBarLabel::BadgeContent content = MenuBarLabel::badgeContent(text, track, font);
    const QFontMetricsF textMetrics(font);
    const QFontMetricsF trackMetrics(content.trackFont);

    QCOMPARE(content.trackFont.pixelSize(), 9);
    QCOMPARE(content.trackFont.weight(), QFont::Bold);
    // From left to right the row is 1 margin, text, 4 gap, badge, 1 margin. With a text 60 wide
    // and a track 5 wide, the badge is max(11, 5 + 4) = 11 wide and runs from 65 to 76, so the row
    // is 77 wide. The minimum of 11 keeps narrow digits from getting a sliver of a badge.
    QCOMPARE(content.textRect.left(), 1.0);
    QCOMPARE(content.textRect.width(), textMetrics.horizontalAdvance(text));
    QCOMPARE(content.badgeRect.left() - content.textRect.right(), 4.0);
    QCOMPARE(content.badgeRect.width(), std::max(11.0, trackMetrics.horizontalAdvance(track) + 4));
    QCOMPARE(content.badgeRect.height(), trackMetrics.height() + 1);
    QCOMPARE(content.size.width(), content.badgeRect.right() + 1);
    QCOMPARE(content.size.height(), std::max(textMetrics.height(), content.badgeRect.height()));
    QCOMPARE(content.textRect.center().y(), content.size.height() / 2);
    QCOMPARE(content.badgeRect.center().y(), content.size.height() / 2);
}

void MenuBarLabelTests::rendersAtTheGivenScale()
{
    const auto content = MenuBarLabel::badgeContent(u"S5 12:04+3"_s, u"7"_s, MenuBarLabel::titleFont());
    const auto image = MenuBarLabel::renderBadgedTitle(u"S5 12:04+3"_s, u"7"_s, 2);
    QVERIFY(image);

    // A part of a pixel is rounded up so that nothing is cut off: a width of 77.3 points needs
    // 154.6 and gets 155 pixels, which makes the image 77.5 points wide.
    const QSize pixels(int(std::ceil(content.size.width() * 2)), int(std::ceil(content.size.height() * 2)));
    QCOMPARE(image->size(), pixels);
    QCOMPARE(image->devicePixelRatio(), 2.0);
    QCOMPARE(image->deviceIndependentSize(), QSizeF(pixels) / 2);
}

void MenuBarLabelTests::cutsTheDigitsOutOfAnOpaqueTile()
{
    const QString text = u"S5 12:04+3"_s;
    const auto content = MenuBarLabel::badgeContent(text, u"8"_s, MenuBarLabel::titleFont());
    const auto rendered = MenuBarLabel::renderBadgedTitle(text, u"8"_s, 2);
    QVERIFY(rendered);
    const QImage image = rendered->convertToFormat(QImage::Format_ARGB32);
    const QRectF tile = content.badgeRect;

    // Beside the digit, inside the tile's padding, the tile is solid.
    QCOMPARE(alphaAt(image, QPointF(tile.left() + 1.5, tile.center().y())), 255);
    QCOMPARE(alphaAt(image, QPointF(tile.right() - 1.5, tile.center().y())), 255);
    // Left of the tile, between text and badge, nothing is drawn.
    QCOMPARE(alphaAt(image, QPointF(tile.left() - 2, tile.center().y())), 0);

    // The digit's strokes leave fully transparent holes in the middle of the tile.
    const QRectF digitArea = tile.adjusted(3, 1.5, -3, -1.5);
    QVERIFY(pixelsWithAlpha(image, digitArea, 0) >= 4);
    QVERIFY(pixelsWithAlpha(image, digitArea, 255) >= 4);
    // The text part is drawn in opaque black.
    QVERIFY(pixelsWithAlpha(image, content.textRect, 255) > 0);
    // The shape lies in the alpha channel alone: each pixel's colour bits must be 0, in the half
    // transparent edges as well.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(image.pixel(x, y) & RGB_MASK, 0u);
}

void MenuBarLabelTests::drawsTheTramSymbolAsAMask()
{
    const QImage image = Dovrel::TramSymbol::render(22, 2).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(44, 44));
    QCOMPARE(image.deviceIndependentSize(), QSizeF(22, 22));

    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // The combined channels are 0 only if red, green and blue are all 0.
            QCOMPARE(qRed(pixel) | qGreen(pixel) | qBlue(pixel), 0);
            opaque += qAlpha(pixel) == 255 ? 1 : 0;
        }
    // Guards against an empty picture, which would pass the colour check; 100 is a low bar among
    // 44 × 44 = 1936 pixels.
    QVERIFY(opaque > 100);
    // The windscreen is cut out of the body, the corners stay clear.
    QCOMPARE(qAlpha(image.pixel(22, 18)), 0);
    QCOMPARE(qAlpha(image.pixel(0, 43)), 0);
}

QTEST_MAIN(MenuBarLabelTests)
#include "MenuBarLabelTests.moc"
