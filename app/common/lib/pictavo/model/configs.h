/*
 * Gathers the editor's settings as plain structs nested by value under PictavoConfigs: texts,
 * theme colours, icon names and one record of limits and switches for each tool. A copy of the
 * root is therefore a full, independent copy, and a changed member default reaches each object
 * built without naming that member. The enums come with toString functions whose name tables in
 * configs.cpp depend on the declaration order here. PictavoCallbacks stands apart from the
 * settings and carries the finished picture out.
 */
#pragma once

// The image editor's configuration, default texts and callbacks. Every record is an immutable value
// whose member defaults are the values the app sets, so `PictavoConfigs{}` is the one configuration
// the template editor opens the editor with.

#include <QByteArray>
#include <QList>
#include <QRgb>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <limits>
#include <optional>
#include <qcoro/qcorotask.h>

namespace pictavo {

// Serves as an open limit: clamping a scale to -kInfinity..kInfinity leaves each finite value as
// it is.
inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

// ---- texts -------------------------------------------------------------------------------------

struct I18nPaintingEditor {
  // The labels from moveAndZoom to eraser cover the eight values of PaintModeE, but in another
  // order and partly under other names (freestyle for freeStyle, rectangle for rect). Pair them by
  // meaning, never by position.
  QString bottomNavigationBarText = QStringLiteral("绘画");
  QString moveAndZoom = QStringLiteral("缩放");
  QString freestyle = QStringLiteral("自由绘画");
  QString arrow = QStringLiteral("箭头");
  QString line = QStringLiteral("直线");
  QString rectangle = QStringLiteral("矩形");
  QString circle = QStringLiteral("圆形");
  QString dashLine = QStringLiteral("虚线");
  QString eraser = QStringLiteral("橡皮擦");
  QString lineWidth = QStringLiteral("线条宽度");
  QString toggleFill = QStringLiteral("切换填充");
  QString changeOpacity = QStringLiteral("更改不透明度");
  QString undo = QStringLiteral("撤销");
  QString redo = QStringLiteral("重做");
  QString done = QStringLiteral("完成");
  QString back = QStringLiteral("返回");
  QString more = QStringLiteral("更多");
};

// The loading notice, and the question asked before the editor closes with unsaved changes.
struct I18nVarious {
  QString loadingDialogMsg = QStringLiteral("请稍候...");
  QString closeEditorWarningTitle = QStringLiteral("关闭图片编辑器？");
  QString closeEditorWarningMessage = QStringLiteral("确定要关闭图片编辑器吗？您的更改将不会被保存。");
  QString closeEditorWarningConfirmBtn = QStringLiteral("确定");
  QString closeEditorWarningCancelBtn = QStringLiteral("取消");
};

// The three actions have the same names as the icons in ImageEditorIcons::Interaction, so a text
// and its icon can be paired by name.
struct I18nLayerInteraction {
  QString remove = QStringLiteral("移除");
  QString edit = QStringLiteral("编辑");
  QString rotateScale = QStringLiteral("旋转和缩放");
};

struct I18nTextEditor {
  QString inputHintText = QStringLiteral("输入文本");
  QString bottomNavigationBarText = QStringLiteral("文本");
  QString done = QStringLiteral("完成");
  QString back = QStringLiteral("返回");
  QString textAlign = QStringLiteral("对齐文本");
  QString fontScale = QStringLiteral("字体缩放");
  QString backgroundMode = QStringLiteral("背景模式");
  QString more = QStringLiteral("更多");
};

// The 43 preset names, in the order of the filter strip (each preset's text is its own name).
const QStringList& presetFilterNames();

// Holds no state, so its copies are interchangeable and the lookup depends on the argument alone.
struct I18nFilters {
  // The text of the preset called `name`; a name that is not a preset comes back unchanged.
  QString getFilterI18n(const QString& name) const;
};

struct I18nFilterEditor {
  QString bottomNavigationBarText = QStringLiteral("滤镜");
  QString back = QStringLiteral("返回");
  QString done = QStringLiteral("完成");
  I18nFilters filters;
};

struct I18nBlurEditor {
  QString bottomNavigationBarText = QStringLiteral("模糊");
  QString back = QStringLiteral("返回");
  QString done = QStringLiteral("完成");
};

struct I18nEmojiEditor {
  QString bottomNavigationBarText = QStringLiteral("表情符号");
  QString search = QStringLiteral("搜索");
  QString categoryRecent = QStringLiteral("最近使用");
  QString categorySmileys = QStringLiteral("表情 & 人物");
  QString categoryAnimals = QStringLiteral("动物 & 自然");
  QString categoryFood = QStringLiteral("食物 & 饮品");
  QString categoryActivities = QStringLiteral("活动");
  QString categoryTravel = QStringLiteral("旅行 & 地点");
  QString categoryObjects = QStringLiteral("物品");
  QString categorySymbols = QStringLiteral("符号");
  QString categoryFlags = QStringLiteral("旗帜");
};

// This label exists even though PictavoConfigs leaves the sticker tool out by default.
struct I18nStickerEditor {
  QString bottomNavigationBarText = QStringLiteral("贴纸");
};

struct I18nCropRotateEditor {
  QString bottomNavigationBarText = QStringLiteral("裁剪/旋转");
  QString rotate = QStringLiteral("旋转");
  QString flip = QStringLiteral("翻转");
  QString ratio = QStringLiteral("比例");
  QString back = QStringLiteral("返回");
  QString cancel = QStringLiteral("取消");
  QString done = QStringLiteral("完成");
  QString reset = QStringLiteral("重置");
  QString undo = QStringLiteral("撤销");
  QString redo = QStringLiteral("重做");
  QString more = QStringLiteral("更多");
};

// All texts in one value. The general words below the tool records (cancel, undo, redo, done,
// remove) are strings of their own: changing `done` here leaves paintEditor.done and the other
// tools' copies as they were.
struct I18n {
  I18nPaintingEditor paintEditor;
  I18nVarious various;
  I18nLayerInteraction layerInteraction;
  I18nTextEditor textEditor;
  I18nFilterEditor filterEditor;
  I18nBlurEditor blurEditor;
  I18nEmojiEditor emojiEditor;
  I18nStickerEditor stickerEditor;
  I18nCropRotateEditor cropRotateEditor;
  QString applyingChanges = QStringLiteral("正在应用更改");
  QString initializing = QStringLiteral("初始化编辑器");
  QString cancel = QStringLiteral("取消");
  QString undo = QStringLiteral("撤销");
  QString redo = QStringLiteral("重做");
  QString done = QStringLiteral("完成");
  QString remove = QStringLiteral("移除");
  QString imageReadFailed = QStringLiteral("图片读取失败");  // shown in place of a picture that cannot be read
  QString saveFailed = QStringLiteral("保存失败");           // done produced no picture
};

// ---- enums shared by the tools -------------------------------------------------------------------

// Drawing mode of a stroke; strokes carry one of freeStyle..dashLine.
enum class PaintModeE { moveAndZoom, freeStyle, line, rect, arrow, circle, dashLine, eraser };
// The value indexes a name table in configs.cpp, so adding or moving a mode needs the same change
// there.
QString toString(PaintModeE mode);  // "PaintModeE.freeStyle"

// How a text layer's glyph and background colours derive from the picked colour.
enum class LayerBackgroundMode { background, backgroundAndColor, backgroundAndColorWithOpacity, onlyColor };
// The same rule holds here: the table in configs.cpp has one entry for each mode, in this order.
QString toString(LayerBackgroundMode mode);  // "LayerBackgroundMode.background"

// toString tests for left alone, so a third direction would read as "right" until that function is
// extended.
enum class RotateDirection { left, right };
QString toString(RotateDirection d);  // "RotateDirection.left"

enum class TextAlign { left, center, right };

enum class ThemeBrightness { light, dark };
enum class ImageEditorDesignModeE { material };
enum class LayerInteractionSelectable { automatic, enabled, disabled };  // `auto` is a C++ keyword

// ---- editor records ------------------------------------------------------------------------------

struct HelperLines {
  // The three line switches pair with the three colours of HelperLineTheme; hitVibration has no
  // colour and is set independently of them.
  bool showVerticalLine = true;
  bool showHorizontalLine = true;
  bool showRotateLine = true;
  bool hitVibration = true;
};

struct LayerInteraction {
  LayerInteractionSelectable selectable = LayerInteractionSelectable::automatic;
  bool initialSelected = false;
};

struct ImageEditorCustomWidgets {};  // no element of any editor is replaced

struct MainEditorConfigs {
  // The scale range below keeps its values while zooming is off, so turning zoom on needs no other
  // change to get the range 1 to 5.
  bool enableZoom = false;
  double editorMinScale = 1.0;
  double editorMaxScale = 5.0;
};

struct PaintEditorConfigs {
  bool enabled = true;
  bool enableZoom = false;
  // A new stroke needs a mode from freeStyle to dashLine, and this start value is one of them;
  // moveAndZoom and eraser are modes that no stroke carries.
  PaintModeE initialPaintMode = PaintModeE::freeStyle;
  double editorMinScale = 1.0;
  double editorMaxScale = 5.0;
  // Not to be confused with the editorMinScale pair above: this pair limits single painted layers,
  // and its infinite ends mean no limit.
  double minScale = -kInfinity;  // scale limits of painting layers
  double maxScale = kInfinity;
};

struct TextEditorConfigs {
  bool enabled = true;
  double initFontSize = 24.0;
  TextAlign initialTextAlign = TextAlign::center;
  // Keep minFontScale <= initFontScale <= maxFontScale; the defaults are 0.3 <= 1.0 <= 3.0. The
  // scale is a separate number from initFontSize, and both are apart from the layer's own minScale
  // and maxScale.
  double initFontScale = 1.0;
  double maxFontScale = 3.0;
  double minFontScale = 0.3;
  LayerBackgroundMode initialBackgroundColorMode = LayerBackgroundMode::backgroundAndColor;
  double minScale = -kInfinity;  // scale limits of text layers
  double maxScale = kInfinity;
};

// -1 and 0 are markers and not ratios, so code has to sort them out before it divides by the
// value. CropLayerPainter::paint, for example, draws nothing for a ratio of 0 or less.
struct AspectRatioItem {
  QString text;
  double value;  // width / height; -1 free, 0 the picture's own
};

struct CropRotateEditorConfigs {
  bool enabled = true;
  double maxScale = 7.0;
  double mouseScaleStep = 0.1;
  double doubleTapScaleFactor = 2.0;
  // The quotients are written with decimals on purpose: 4 / 3 in whole numbers would give 1, while
  // 4.0 / 3.0 gives 1.333. 0.75 and 0.5625 are 3 / 4 and 9 / 16, which a double holds exactly. The
  // portrait entries are the inverses of the landscape ones.
  QList<AspectRatioItem> aspectRatios = {
      {QStringLiteral("自由"), -1.0},       {QStringLiteral("原始"), 0.0},        {QStringLiteral("1*1"), 1.0},
      {QStringLiteral("4*3"), 4.0 / 3.0},   {QStringLiteral("3*4"), 0.75},        {QStringLiteral("16*9"), 16.0 / 9.0},
      {QStringLiteral("9*16"), 0.5625}};
  // This and the other durations are whole milliseconds, as the Ms at the end of each name says.
  int animationDurationMs = 250;
  int cropDragAnimationDurationMs = 400;
  int fadeInOutsideCropAreaAnimationDurationMs = 350;
  int cropKeyboardMoveDurationMs = 100;
  RotateDirection rotateDirection = RotateDirection::left;
  double keyboardScaleFactor = 7.0;  // the two numbers the crop tool reads (its Part names their use)
  double minCropRectSize = 48.0;
};

struct FilterEditorConfigs {
  bool enabled = true;
  bool showLayers = true;
};

struct BlurEditorConfigs {
  bool enabled = true;
  bool showLayers = true;
  // The upper end of the blur strength; the record sets no lower end.
  double maxBlur = 5.0;
};

struct EmojiEditorConfigs {
  bool enabled = true;
  double initScale = 5.0;  // scale of a new emoji layer
  bool checkPlatformCompatibility = true;
};

// Has no members because its presence alone carries the meaning: PictavoConfigs holds it in an
// optional, and a filled optional stands for having the sticker tool.
struct StickerEditorConfigs {};

struct StateHistoryConfigs {
  int stateHistoryLimit = 1000;
};

// The order is tied to the name table behind toString: png is value 1 and finds "png" at index 1.
// Append new formats in both places.
enum class OutputFormat { jpg, png, tiff, bmp, cur, pvr, tga, ico };
QString toString(OutputFormat f);  // "jpg", "png", ...

// The order matches the filter type numbers of the PNG standard, from none = 0 to paeth = 4, so
// reordering would break a plain cast to such a number.
enum class PngFilter { none, sub, up, average, paeth };
// yuv444 keeps colour at full resolution; yuv420 halves it in both directions, which gives smaller
// files with softer colour edges.
enum class JpegChroma { yuv444, yuv420 };
enum class ProcessorMode { automatic, limit, minimum, maximum };

struct ProcessorConfigs {
  // Keep minConcurrency at or below maxConcurrency when changing either one; the defaults are 1
  // and 2.
  int maxConcurrency = 2;
  int minConcurrency = 1;
  ProcessorMode processorMode = ProcessorMode::automatic;
};

struct ImageGenerationConfigs {
  ProcessorConfigs processorConfigs;
  // Decides which of the settings below have a meaning: with png, the level and filter apply,
  // while jpegQuality and jpegChroma describe a format that is not written.
  OutputFormat outputFormat = OutputFormat::png;
  // A zlib level from 0 (stored) to 9 (smallest). PNG is lossless, so it trades time against file
  // size and never touches the pixels.
  int pngLevel = 6;
  PngFilter pngFilter = PngFilter::none;
  int jpegQuality = 100;
  // Width first, then height.
  QSize maxOutputSize{2000, 2000};
  QSize alternativeMaxSize{100, 100};  // limits an output mode this system does not have
  JpegChroma jpegChroma = JpegChroma::yuv444;
};

// ---- theme and icons -----------------------------------------------------------------------------

struct HelperLineTheme {
  // Colours here are written 0xAARRGGBB. 0xFF1565C0 is fully opaque with red 0x15 = 21, green 0x65
  // = 101 and blue 0xC0 = 192. Leaving out the leading FF would give alpha 0, an invisible colour.
  QRgb verticalColor = 0xFF1565C0;
  QRgb horizontalColor = 0xFF1565C0;
  QRgb rotateColor = 0xFFE91E63;
};

struct PaintingEditorTheme {
  QRgb appBarBackgroundColor = 0xFF000000;
  QRgb appBarForegroundColor = 0xFFE1E1E1;
  QRgb background = 0xFF161616;
  QRgb bottomBarColor = 0xFF000000;
  QRgb bottomBarActiveItemColor = 0xFF004C9E;
  QRgb bottomBarInactiveItemColor = 0xFFEEEEEE;
  QRgb lineWidthBottomSheetColor = 0xFF252728;
  QRgb opacityBottomSheetColor = 0xFF252728;
  double initialStrokeWidth = 10.0;
  // A number of its own next to the alpha byte of initialColor; both start out fully opaque.
  double initialOpacity = 1.0;
  QRgb initialColor = 0xFFFF0000;
};

struct TextEditorTheme {
  QRgb appBarBackgroundColor = 0xFF000000;
  QRgb background = 0xFF000000;
  QRgb appBarForegroundColor = 0xFFE1E1E1;
  // The one translucent colour in this record: alpha 0x9B is 155 of 255, so the black is about 61%
  // opaque.
  QRgb inputHintColor = 0x9B000000;
  QRgb inputCursorColor = 0xFFBDBDBD;
  QRgb bottomBarActiveItemColor = 0xFF004C9E;
  bool bottomBarEvenSpacing = true;
  double bottomInset = 56;
};

struct CropRotateEditorTheme {
  QRgb appBarBackgroundColor = 0xFF000000;
  QRgb appBarForegroundColor = 0xFFE1E1E1;
  QRgb bottomBarBackgroundColor = 0xFF000000;
  QRgb bottomBarForegroundColor = 0xFFE1E1E1;
  QRgb aspectRatioSheetBackgroundColor = 0xFF303030;
  QRgb aspectRatioSheetForegroundColor = 0xFFFAFAFA;
  QRgb background = 0xFF161616;        // the tool's page, and the frame's outside before it fades in
  QRgb cropCornerColor = 0xFF004C9E;   // the frame's corner marks
  QRgb helperLineColor = 0xFF000000;   // the thirds grid
  QRgb cropOverlayColor = 0xFF000000;  // the outside of the frame once faded in
  double cropCornerLength = 36.0;
  double cropCornerWidth = 6.0;
};

struct FilterEditorTheme {
  QRgb appBarBackgroundColor = 0xFF000000;
  QRgb appBarForegroundColor = 0xFFE1E1E1;
  QRgb background = 0xFF161616;
  QRgb previewTextColor = 0xFFE1E1E1;
  QRgb previewSelectedTextColor = 0xFF2294F2;
  double filterListSpacing = 15.0;
  // Four separate insets because they are not symmetrical from top to bottom: an item gets 8 + 8 =
  // 16 of width and 4 + 10 = 14 of height around it.
  double itemInsetLeft = 8, itemInsetTop = 4, itemInsetRight = 8, itemInsetBottom = 10;
};

struct BlurEditorTheme {
  QRgb appBarBackgroundColor = 0xFF000000;
  QRgb appBarForegroundColor = 0xFFE1E1E1;
  QRgb background = 0xFF161616;
};

struct EmojiEditorTheme {
  bool skinToneEnabled = true;
  QRgb skinToneDialogBgColor = 0xFF252728;
  QRgb skinToneIndicatorColor = 0xFF9E9E9E;
  bool bottomActionBarEnabled = true;
  bool showBackspaceButton = false;
  bool showSearchViewButton = true;
  // Bar and button share one colour, so a button's face does not stand out from the bar and only
  // its icon, in the lighter colour below, does.
  QRgb bottomActionBarBackgroundColor = 0xFF121B22;
  QRgb bottomActionBarButtonColor = 0xFF121B22;
  QRgb bottomActionBarButtonIconColor = 0xFFE1E1E1;
  // These families come with different systems, so one machine may well have only one of them.
  QStringList emojiFontFamilies = {QStringLiteral("Apple Color Emoji"), QStringLiteral("Noto Color Emoji"),
                                   QStringLiteral("Segoe UI Emoji")};
  bool categoryIndicatorEnabled = true;
  bool categoryTabEnabled = true;
  // Start, minimum and maximum are equal, which leaves the sheet no room to be resized. To make it
  // resizable, move them apart but keep minSheetSize <= initialSheetSize <= maxSheetSize.
  double initialSheetSize = 0.4, minSheetSize = 0.4, maxSheetSize = 0.4;
  QRgb categoryTextColor = 0xFF86959C;
  double categoryTextSize = 14;
  int categoryTextWeight = 500;
  QRgb backgroundColor = 0xFF121B22;
  int categoryAnimationMs = 0;
};

struct SubEditorPageTheme {
  bool barrierDismissible = false;
  bool enforceSizeFromMainEditor = false;
};

struct LoadingDialogTheme {
  QRgb textColor = 0xFFE1E1E1;
  QRgb cancelButtonColor = 0xFF000000;
  QRgb backgroundColor = 0xFFFFFFFF;
};

struct AdaptiveDialogTheme {
  QRgb backgroundColor = 0xFF000000;
  QRgb foregroundColor = 0xFFFFFFFF;
};

// The element sizes in ThemeLayerInteraction matter to the broken styles; a solid line has no
// pieces to measure.
enum class LayerInteractionBorderStyle { solid, dashed, dotted };

struct ThemeLayerInteraction {
  double buttonRadius = 10.0;
  double strokeWidth = 1.2;
  // One piece and the gap after it repeat every 7 + 5 = 12 units.
  double borderElementWidth = 7.0;
  double borderElementSpace = 5.0;
  QRgb borderColor = 0xFF2196F3;
  LayerInteractionBorderStyle borderStyle = LayerInteractionBorderStyle::solid;
  bool showTooltips = false;
  // A pair for the two states of the remove area: grey while inactive, red while active.
  QRgb removeAreaBackgroundInactive = 0xFF424242;
  QRgb removeAreaBackgroundActive = 0xFFF44336;
};

struct ImageEditorTheme {
  HelperLineTheme helperLine;
  PaintingEditorTheme paintingEditor;
  TextEditorTheme textEditor;
  CropRotateEditorTheme cropRotateEditor;
  FilterEditorTheme filterEditor;
  BlurEditorTheme blurEditor;
  EmojiEditorTheme emojiEditor;
  // Equals the default opacity of CropLayerPainter, but the two are separate values: changing one
  // does not change the other.
  double editorCropOverlayOpacity = 0.5;
  SubEditorPageTheme subEditorPage;
  // Alpha 0 also wins over editorCropOverlayOpacity: CropLayerPainter multiplies the two, and 0 ×
  // 0.5 is 0, so a shade painted in this colour cannot be seen. A visible shade needs a colour
  // with some alpha.
  QRgb background = 0x00000000;  // transparent: the main editor's background and crop-overlay colour
  QRgb appBarBackgroundColor = 0xFF000000;
  QRgb bottomBarBackgroundColor = 0xFF000000;
  QRgb appBarForegroundColor = 0xFFFFFFFF;
  LoadingDialogTheme loadingDialog;
  AdaptiveDialogTheme adaptiveDialog;
  ThemeLayerInteraction layerInteraction;
};

// Icon names of the Material Icons font (fonts-material-design-icons-iconfont ligatures).
struct ImageEditorIcons {
  // Each value is ligature text: the font replaces the whole word with one picture. A name the
  // font does not know has no ligature and is set as ordinary characters, so spell it exactly as
  // the font does.
  QString closeEditor = QStringLiteral("clear");
  QString doneIcon = QStringLiteral("done");
  QString backButton = QStringLiteral("arrow_back");
  QString applyChanges = QStringLiteral("done");
  QString undoAction = QStringLiteral("undo");
  QString redoAction = QStringLiteral("redo");
  QString removeElementZone = QStringLiteral("delete_outline");
  // The type is declared together with its one member, so code reaches an icon as
  // icons.paintingEditor.arrow. bottomNavBar and freeStyle both use "edit" but remain separate
  // fields and can be changed apart.
  struct Paint {
    QString bottomNavBar = QStringLiteral("edit");
    QString lineWeight = QStringLiteral("line_weight");
    QString pinch = QStringLiteral("pinch");
    QString fill = QStringLiteral("format_color_fill");
    QString opacity = QStringLiteral("opacity");
    QString colorReset = QStringLiteral("format_color_reset");
    QString freeStyle = QStringLiteral("edit");
    QString arrow = QStringLiteral("arrow_right_alt");
    QString line = QStringLiteral("horizontal_rule");
    QString rectangle = QStringLiteral("crop_free");
    QString circle = QStringLiteral("lens");
    QString dashLine = QStringLiteral("power_input");
    QString eraser = QStringLiteral("delete_forever");
  } paintingEditor;
  // One icon for each TextAlign value, plus those for the background mode and the font scale.
  struct Text {
    QString bottomNavBar = QStringLiteral("title");
    QString alignLeft = QStringLiteral("format_align_left");
    QString alignCenter = QStringLiteral("format_align_center");
    QString alignRight = QStringLiteral("format_align_right");
    QString backgroundMode = QStringLiteral("layers");
    QString fontScale = QStringLiteral("format_size");
    QString resetFontScale = QStringLiteral("refresh");
  } textEditor;
  // `flip`, `rotate` and `reset` match texts of I18nCropRotateEditor by name, but aspectRatio goes
  // with the text called `ratio`.
  struct Crop {
    QString bottomNavBar = QStringLiteral("crop_rotate");
    QString rotate = QStringLiteral("rotate_90_degrees_ccw");
    QString aspectRatio = QStringLiteral("crop");
    QString flip = QStringLiteral("flip");
    QString reset = QStringLiteral("restore");
  } cropRotateEditor;
  // These three tools have just one icon each, so they are plain strings and not records like the
  // tools above.
  QString filterEditor = QStringLiteral("filter");
  QString blurEditor = QStringLiteral("blur_on");
  QString emojiEditor = QStringLiteral("sentiment_satisfied_alt");
  struct Interaction {
    QString remove = QStringLiteral("clear");
    QString edit = QStringLiteral("edit");
    QString rotateScale = QStringLiteral("sync");
  } layerInteraction;
};

// ---- the whole configuration ---------------------------------------------------------------------

struct PictavoConfigs {
  // None makes the main editor use a dark theme seeded from 0xFF1565C0; the app sets a light one.
  std::optional<ThemeBrightness> theme = ThemeBrightness::light;
  QString heroTag = QStringLiteral("Pictavo-Hero");
  // The members from here on are held by value or in an optional, so the configuration owns all
  // its data and depends on no other object's lifetime.
  I18n i18n;
  HelperLines helperLines;
  LayerInteraction layerInteraction;
  ImageEditorCustomWidgets customWidgets;
  ImageEditorTheme imageEditorTheme;
  ImageEditorIcons icons;
  MainEditorConfigs mainEditorConfigs;
  PaintEditorConfigs paintEditorConfigs;
  TextEditorConfigs textEditorConfigs;
  CropRotateEditorConfigs cropRotateEditorConfigs;
  FilterEditorConfigs filterEditorConfigs;
  BlurEditorConfigs blurEditorConfigs;
  EmojiEditorConfigs emojiEditorConfigs;
  std::optional<StickerEditorConfigs> stickerEditorConfigs;  // none: there is no sticker tool
  // The enum has a single value, so there is nothing to choose yet.
  ImageEditorDesignModeE designMode = ImageEditorDesignModeE::material;
  StateHistoryConfigs stateHistoryConfigs;
  ImageGenerationConfigs imageGenerationConfigs;
};

// What the editor tells its owner. Only onImageEditingComplete is ever set: it receives the final
// PNG bytes, and the editor waits for the returned task before it hides its notice.
struct PictavoCallbacks {
  // Empty until it is set, and calling an empty std::function throws std::bad_function_call, so
  // test it first. The bytes are passed by value: a coroutine then keeps its own QByteArray across
  // suspensions. A lambda's captures are not kept that way, so the function object must outlive
  // the task it returned.
  std::function<QCoro::Task<>(QByteArray)> onImageEditingComplete;
};

}  // namespace pictavo
