#pragma once
// How the template editor opens the image editor on a picture and takes the edited picture back.
//
// The template editor knows the image editor only through `ImageEditing::Launcher`: the image
// editor registers one in the Registry (`Registry::instance().put<ImageEditing::Launcher>(...)`), and
// "剪裁" is offered only while one is registered. The template editor shows the editor inside a full
// page of its own, hands it the picture, the one configuration record below and an awaited
// completion, and removes the page itself once the completion has run.

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QRgb>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <limits>
#include <optional>
#include <qcoro/qcorotask.h>

namespace ImageEditing {

// ---- The configuration record: the same at each place that opens the editor.

struct PaintTexts {
  QString bottomNavigationBarText = "绘画", moveAndZoom = "缩放", freestyle = "自由绘画", arrow = "箭头",
          line = "直线", rectangle = "矩形", circle = "圆形", dashLine = "虚线", eraser = "橡皮擦",
          lineWidth = "线条宽度", toggleFill = "切换填充", changeOpacity = "更改不透明度", undo = "撤销",
          redo = "重做", done = "完成", back = "返回", more = "更多";
};
struct VariousTexts {
  QString loadingDialogMsg = "请稍候...", closeEditorWarningTitle = "关闭图片编辑器？",
          closeEditorWarningMessage = "确定要关闭图片编辑器吗？您的更改将不会被保存。",
          closeEditorWarningConfirmBtn = "确定", closeEditorWarningCancelBtn = "取消";
};
struct LayerInteractionTexts {
  QString remove = "移除", edit = "编辑", rotateScale = "旋转和缩放";
};
struct TextEditorTexts {
  QString inputHintText = "输入文本", bottomNavigationBarText = "文本", done = "完成", back = "返回",
          textAlign = "对齐文本", fontScale = "字体缩放", backgroundMode = "背景模式", more = "更多";
};
struct FilterEditorTexts {
  QString bottomNavigationBarText = "滤镜", back = "返回", done = "完成";
  // One text per preset filter, each its own name, in preset order.
  QStringList filters{"No Filter", "AddictiveBlue", "AddictiveRed", "Aden", "Amaro", "Ashby", "Brannan",
                      "Brooklyn", "Charmes", "Clarendon", "Crema", "Dogpatch", "Earlybird", "1977", "Gingham",
                      "Ginza", "Hefe", "Helena", "Hudson", "Inkwell", "Juno", "Kelvin", "Lark", "Lo-Fi",
                      "Ludwig", "Maven", "Mayfair", "Moon", "Nashville", "Perpetua", "Reyes", "Rise", "Sierra",
                      "Skyline", "Slumber", "Stinson", "Sutro", "Toaster", "Valencia", "Vesper", "Walden",
                      "Willow", "X-Pro II"};
};
struct BlurEditorTexts {
  QString bottomNavigationBarText = "模糊", back = "返回", done = "完成";
};
struct EmojiEditorTexts {
  QString bottomNavigationBarText = "表情符号", search = "搜索", categoryRecent = "最近使用",
          categorySmileys = "表情 & 人物", categoryAnimals = "动物 & 自然", categoryFood = "食物 & 饮品",
          categoryActivities = "活动", categoryTravel = "旅行 & 地点", categoryObjects = "物品",
          categorySymbols = "符号", categoryFlags = "旗帜";
};
struct StickerEditorTexts {
  QString bottomNavigationBarText = "贴纸";
};
struct CropRotateEditorTexts {
  QString bottomNavigationBarText = "裁剪/旋转", rotate = "旋转", flip = "翻转", ratio = "比例", back = "返回",
          cancel = "取消", done = "完成", reset = "重置", undo = "撤销", redo = "重做", more = "更多";
};
struct Texts {
  PaintTexts paintEditor;
  VariousTexts various;
  LayerInteractionTexts layerInteraction;
  TextEditorTexts textEditor;
  FilterEditorTexts filterEditor;
  BlurEditorTexts blurEditor;
  EmojiEditorTexts emojiEditor;
  StickerEditorTexts stickerEditor;
  CropRotateEditorTexts cropRotateEditor;
  QString applyingChanges = "正在应用更改", initializing = "初始化编辑器", cancel = "取消", undo = "撤销",
          redo = "重做", done = "完成", remove = "移除";
};

struct HelperLines {
  bool showVerticalLine = true, showHorizontalLine = true, showRotateLine = true, hitVibration = true;
};
struct LayerInteraction {
  enum class Selectable { automatic, enabled, disabled };
  Selectable selectable = Selectable::automatic;
  bool initialSelected = false;
};
struct EditorTheme {
  QRgb verticalHelperLine = 0xFF1565C0, horizontalHelperLine = 0xFF1565C0, rotateHelperLine = 0xFFE91E63;
};
struct MainEditorConfigs {
  bool enableZoom = false;
  double editorMinScale = 1.0, editorMaxScale = 5.0;
};
// Switches the Parts name no effect for are kept in declaration order; an unset one is none.
using Switches = QList<std::optional<bool>>;
struct PaintEditorConfigs {
  enum class Mode { freeStyle, arrow, line, rect, circle, dashLine, eraser };
  Mode initialPaintMode = Mode::freeStyle;
  double strokeWidthMin = 1.0, strokeWidthMax = 5.0;
  double minScale = -std::numeric_limits<double>::infinity(), maxScale = std::numeric_limits<double>::infinity();
  Switches switches{true, false, std::nullopt, true, true, true, true, true, true, true, true, true, true,
                    false, std::nullopt, std::nullopt, false};
};
struct TextEditorConfigs {
  double initFontSize = 24.0;
  enum class Align { left, center, right };
  Align initialTextAlign = Align::center;
  double initFontScale = 1.0, maxFontScale = 3.0, minFontScale = 0.3;
  enum class BackgroundMode { background, backgroundAndColor, backgroundAndColorWithOpacity, onlyColor };
  BackgroundMode initialBackgroundColorMode = BackgroundMode::backgroundAndColor;
  double minScale = -std::numeric_limits<double>::infinity(), maxScale = std::numeric_limits<double>::infinity();
  Switches switches{true, true, true, false, true, true, true};
};
struct AspectRatio {
  QString text;
  double value;  // -1 free, 0 the picture's own ratio
};
struct CropRotateEditorConfigs {
  QList<AspectRatio> aspectRatios{{"自由", -1.0}, {"原始", 0.0},       {"1*1", 1.0},        {"4*3", 4.0 / 3.0},
                                  {"3*4", 0.75},  {"16*9", 16.0 / 9.0}, {"9*16", 9.0 / 16.0}};
  enum class RotateDirection { left, right };
  RotateDirection rotateDirection = RotateDirection::left;
  QList<int> animationMs{250, 400, 350, 100};  // each with a decelerating curve
  double maxScale = 7.0, mouseScaleStep = 0.1, doubleTapScaleFactor = 2.0, numberA = 7.0, numberB = 48.0;
  Switches switches{true, true, true, true, true, true, true, false, false, false};
};
struct FilterEditorConfigs {
  Switches switches{true, true};
};
struct BlurEditorConfigs {
  Switches switches{true, true};
  double maxBlur = 5.0;
};
struct EmojiEditorConfigs {
  bool enabled = true;
  double initScale = 5.0;
};
struct StateHistoryConfigs {
  int stateHistoryLimit = 1000;
};
struct ImageGenerationConfigs {
  enum class OutputFormat { png, jpg };
  OutputFormat outputFormat = OutputFormat::png;
  bool switchAfterFormat = false;
  int pngLevel = 6;
  int jpegQuality = 100;
  enum class PngFilter { none, sub, up, average, paeth };
  PngFilter pngFilter = PngFilter::none;
  QSize maxOutputSize{2000, 2000};
  QSize alternativeMaxSize{100, 100};
  enum class JpegChroma { yuv444, yuv422, yuv420 };
  JpegChroma jpegChroma = JpegChroma::yuv444;
  int processorCountA = 2, processorCountB = 1;
  enum class ProcessorMode { automatic, limit, minimum, maximum };
  ProcessorMode processorMode = ProcessorMode::automatic;
  Switches switches{true, true, true, true, true, std::nullopt};
};

struct Configs {
  bool lightTheme = true;
  QString heroTag = "Pictavo-Hero";
  Texts i18n;
  HelperLines helperLines;
  LayerInteraction layerInteraction;
  EditorTheme imageEditorTheme;  // with the editor's constant icons; no custom parts for any editor
  MainEditorConfigs mainEditorConfigs;
  PaintEditorConfigs paintEditorConfigs;
  TextEditorConfigs textEditorConfigs;
  CropRotateEditorConfigs cropRotateEditorConfigs;
  FilterEditorConfigs filterEditorConfigs;
  BlurEditorConfigs blurEditorConfigs;
  EmojiEditorConfigs emojiEditorConfigs;
  bool stickerEditor = false;  // no sticker editor is offered
  enum class DesignMode { material };
  DesignMode designMode = DesignMode::material;
  StateHistoryConfigs stateHistoryConfigs;
  ImageGenerationConfigs imageGenerationConfigs;
};

// The one record the template editor opens the image editor with (background, image and avatar).
const Configs& templateEditorConfigs();

// ---- The launch

// The picture the editor opens: a file, or the bytes of a picture of the application's assets.
struct EditorImage {
  std::optional<QString> file;
  QByteArray bytes;
};

struct Callbacks {
  // The edited picture as PNG bytes. The editor waits for the returned task before it hides its
  // notice; the template editor closes the page when the task has run.
  std::function<QCoro::Task<>(QByteArray png)> onImageEditingComplete;
};

// The image editor's side.
class Launcher {
 public:
  virtual ~Launcher() = default;
  // The main editor on `image`, as the content of `page` (it is given `page` as parent). The editor's
  // own close control calls `closePage`: the page goes at once and no callback is made.
  virtual QWidget* create(const EditorImage& image, const Configs& configs, Callbacks callbacks,
                          std::function<void()> closePage, QWidget* page) = 0;
};

// Whether an image editor is registered (without one, "剪裁" is not offered).
bool available();

// The full page that holds the image editor: on the navigator of the template editor's tab, or over
// the whole window when the template editor is itself a dialog. It removes itself after the handler
// that closes it has returned, and only once.
class EditorPage : public QWidget {
 public:
  explicit EditorPage(QWidget* parent = nullptr);
  void closePage();
  bool closing() const { return closing_; }

 private:
  bool closing_ = false;
};

// What the template editor does with the edited picture; the page is closed after it in every case.
using Completion = std::function<QCoro::Task<>(QByteArray png)>;

// Opens the image editor on `picturePath` (an asset path is handed over as its bytes, any other path
// as a file) on the navigator nearest to `anchor`. The page, or null when no editor is registered or
// the editor could not be made (logged).
EditorPage* open(QWidget* anchor, const QString& picturePath, Completion completion);

// The edited picture saved as a new file of the dated image folder and read back: its path and pixel
// size. Nothing when no image folder is configured (the image folder's notice has shown), and, after
// the error message "保存失败", when the bytes are empty, when the written file does not decode (it is
// removed again) or when anything else fails. The caller runs it under the busy overlay.
struct SavedPicture {
  QString path;
  QSize size;
};
std::optional<SavedPicture> saveEditedPicture(const QByteArray& png);

}  // namespace ImageEditing
