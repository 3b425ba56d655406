// The empty-state pictures: flat line drawings in the accent blue, with grey variants for small slots.

#include <QByteArray>
#include <QString>

#include "draw_kit.h"

namespace {

// A colour set for one drawing: fill() puts these in place of the marks $M, $S and $G. The
// pointers refer to string literals, so an Ink owns nothing.
struct Ink {
  const char* main;   // strokes and fills
  const char* soft;   // light fills
  const char* ground; // the floor ellipse
};
const Ink kBlue{"#4C7DF0", "#DCE7FF", "#EEF2FA"};
const Ink kGrey{"#A9AEB8", "#E7E9ED", "#F3F4F6"};

// Wraps finished elements in the document frame and encodes them. The bodies' coordinates assume
// this 240 by 240 viewBox, and marks are not replaced here, so a body must have passed through
// fill() first.
QByteArray svg(const QString& body) {
  return (QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"240\" height=\"240\" viewBox=\"0 0 240 240\">\n") +
          body + QStringLiteral("</svg>\n")).toUtf8();
}

// Takes the text by value because QString::replace edits in place. Each occurrence is swapped, so
// fill="$M" with kBlue becomes fill="#4C7DF0". No colour contains a $, so a later replacement
// cannot hit the result of an earlier one.
QString fill(QString s, const Ink& ink) {
  return s.replace("$M", ink.main).replace("$S", ink.soft).replace("$G", ink.ground);
}

// A template card: title bar, a QR square and text lines, with a plus badge.
QString templateBody(const Ink& ink) {
  // SVG paints in document order, so the floor comes first and the badge last, over the card's
  // corner. The plus is centred on the badge at (192, 56): its strokes run from y 46 to 66 and
  // from x 182 to 202. White is written out because it is the same in both inks.
  return fill(QStringLiteral(
      "  <ellipse cx=\"120\" cy=\"206\" rx=\"92\" ry=\"12\" fill=\"$G\"/>\n"
      "  <rect x=\"36\" y=\"52\" width=\"168\" height=\"112\" rx=\"10\" fill=\"#FFFFFF\" stroke=\"$M\" stroke-width=\"4\"/>\n"
      "  <rect x=\"52\" y=\"68\" width=\"96\" height=\"12\" rx=\"6\" fill=\"$M\"/>\n"
      "  <rect x=\"52\" y=\"92\" width=\"72\" height=\"8\" rx=\"4\" fill=\"$S\"/>\n"
      "  <rect x=\"52\" y=\"108\" width=\"60\" height=\"8\" rx=\"4\" fill=\"$S\"/>\n"
      "  <rect x=\"148\" y=\"92\" width=\"40\" height=\"40\" rx=\"4\" fill=\"none\" stroke=\"$M\" stroke-width=\"3\"/>\n"
      "  <rect x=\"156\" y=\"100\" width=\"10\" height=\"10\" fill=\"$M\"/><rect x=\"170\" y=\"114\" width=\"10\" height=\"10\" fill=\"$M\"/>\n"
      "  <rect x=\"108\" y=\"164\" width=\"24\" height=\"30\" fill=\"$S\"/>\n"
      "  <rect x=\"80\" y=\"192\" width=\"80\" height=\"8\" rx=\"4\" fill=\"$M\"/>\n"
      "  <circle cx=\"192\" cy=\"56\" r=\"18\" fill=\"$M\"/>\n"
      "  <path d=\"M192 46v20M182 56h20\" stroke=\"#FFFFFF\" stroke-width=\"4\" stroke-linecap=\"round\"/>\n"), ink);
}

QString folderBody(const Ink& ink) {
  // The outline spans x 40 to 200, and the line at y 102 has the same start and a width of 160, so
  // the two must be changed together.
  return fill(QStringLiteral(
      "  <ellipse cx=\"120\" cy=\"200\" rx=\"92\" ry=\"12\" fill=\"$G\"/>\n"
      "  <path d=\"M40 70a8 8 0 0 1 8-8h44l14 16h86a8 8 0 0 1 8 8v94a8 8 0 0 1-8 8H48a8 8 0 0 1-8-8z\" fill=\"$S\" stroke=\"$M\" stroke-width=\"4\" stroke-linejoin=\"round\"/>\n"
      "  <path d=\"M40 102h160\" stroke=\"$M\" stroke-width=\"4\"/>\n"
      "  <rect x=\"96\" y=\"128\" width=\"48\" height=\"8\" rx=\"4\" fill=\"$M\"/>\n"), ink);
}

// A table card standing on its foot.
QString deviceBody(const Ink& ink) {
  // The foot starts at y 178, where the card's lower edge lies, and is painted last to cover the
  // lower half of that 4-wide stroke.
  return fill(QStringLiteral(
      "  <ellipse cx=\"120\" cy=\"204\" rx=\"96\" ry=\"12\" fill=\"$G\"/>\n"
      "  <path d=\"M58 58h124l14 120H44z\" fill=\"#FFFFFF\" stroke=\"$M\" stroke-width=\"4\" stroke-linejoin=\"round\"/>\n"
      "  <path d=\"M66 72h108l10 92H56z\" fill=\"$S\"/>\n"
      "  <rect x=\"86\" y=\"104\" width=\"68\" height=\"12\" rx=\"6\" fill=\"$M\"/>\n"
      "  <rect x=\"98\" y=\"126\" width=\"44\" height=\"8\" rx=\"4\" fill=\"$M\" opacity=\"0.6\"/>\n"
      "  <path d=\"M40 178h160v12H40z\" fill=\"$M\"/>\n"), ink);
}

// A person card: portrait, name lines.
QString infoBody(const Ink& ink) {
  // The head ends at y 105 and the shoulder arc peaks at 108, which leaves a gap of 3 between
  // them.
  return fill(QStringLiteral(
      "  <ellipse cx=\"120\" cy=\"204\" rx=\"92\" ry=\"12\" fill=\"$G\"/>\n"
      "  <rect x=\"44\" y=\"52\" width=\"152\" height=\"136\" rx=\"12\" fill=\"#FFFFFF\" stroke=\"$M\" stroke-width=\"4\"/>\n"
      "  <circle cx=\"90\" cy=\"104\" r=\"24\" fill=\"$S\"/>\n"
      "  <circle cx=\"90\" cy=\"96\" r=\"9\" fill=\"$M\"/>\n"
      "  <path d=\"M74 122a16 14 0 0 1 32 0\" fill=\"$M\"/>\n"
      "  <rect x=\"126\" y=\"88\" width=\"52\" height=\"10\" rx=\"5\" fill=\"$M\"/>\n"
      "  <rect x=\"126\" y=\"108\" width=\"40\" height=\"8\" rx=\"4\" fill=\"$S\"/>\n"
      "  <rect x=\"64\" y=\"148\" width=\"112\" height=\"8\" rx=\"4\" fill=\"$S\"/>\n"
      "  <rect x=\"64\" y=\"164\" width=\"80\" height=\"8\" rx=\"4\" fill=\"$S\"/>\n"), ink);
}

}  // namespace

void writeSvgs(AssetWriter& out) {
  out.saveText(svg(templateBody(kBlue)), QStringLiteral("svg/empty_template.svg"));
  out.saveText(svg(templateBody(kGrey)), QStringLiteral("svg/empty_template_grey.svg"));
  out.saveText(svg(folderBody(kBlue)), QStringLiteral("svg/empty_folder.svg"));
  out.saveText(svg(deviceBody(kBlue)), QStringLiteral("svg/empty_device.svg"));
  out.saveText(svg(infoBody(kBlue)), QStringLiteral("svg/empty_info.svg"));
  out.saveText(svg(infoBody(kGrey)), QStringLiteral("svg/empty_info_grey.svg"));
}
