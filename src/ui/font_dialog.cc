#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "qt_listing/qt_conversions.h"
#include "ui/platform_dialogs.h"

namespace tabulon::ui {
namespace {

// Logical pixels per inch of the screen the heights are measured on.
constexpr double kLogicalDpi = 96.0;

// A negative height is the character height in pixels, a positive one the
// cell height; both are taken as the size here.
double PointSize(std::int32_t height) {
  if (height == 0) return 0;
  return std::abs(static_cast<double>(height)) * 72.0 / kLogicalDpi;
}

std::int32_t LogHeight(double points) {
  return -static_cast<std::int32_t>(std::lround(points * kLogicalDpi / 72.0));
}

QFont ToQFont(const LOGFONT& log_font) {
  QFont font(QString::fromStdString(log_font.lfFaceName));
  double points = PointSize(log_font.lfHeight);
  if (points > 0) font.setPointSizeF(points);
  int weight = log_font.lfWeight == 0 ? FW_NORMAL : log_font.lfWeight;
  font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)));
  font.setItalic(log_font.lfItalic != 0);
  font.setUnderline(log_font.lfUnderline != 0);
  font.setStrikeOut(log_font.lfStrikeOut != 0);
  return font;
}

// lfPitchAndFamily of a newly chosen face, as the platform's dialog reports
// it: the pitch, and the family where the name tells it.
std::uint8_t PitchAndFamily(const QString& family) {
  constexpr std::uint8_t kVariable = 0x02, kFixed = 0x01;
  constexpr std::uint8_t kRoman = 0x10, kSwiss = 0x20, kModern = 0x30,
                         kScript = 0x40, kDecorative = 0x50;
  if (QFontDatabase::isFixedPitch(family)) return kFixed | kModern;
  const auto named = [&family](std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(), [&family](const char* w) {
      return family.contains(QLatin1String(w), Qt::CaseInsensitive);
    });
  };
  if (named({"Mono", "Courier", "Typewriter", "Console"})) {
    return kFixed | kModern;
  }
  if (named({"Sans", "Gothic", "Arial", "Helvetica", "Verdana", "Grotesk"})) {
    return kVariable | kSwiss;
  }
  if (named({"Serif", "Roman", "Times", "Georgia", "Bookman", "Schoolbook",
             "Palatino", "Garamond"})) {
    return kVariable | kRoman;
  }
  if (named({"Script", "Chancery", "Hand", "Brush"})) {
    return kVariable | kScript;
  }
  if (named({"Dingbats", "Symbol", "Ornament", "Emoji"})) {
    return kVariable | kDecorative;
  }
  return kVariable;  // FF_DONTCARE
}

// The scripts of the platform's font dialog and the character sets they
// stand for.
struct Script {
  const char* name;
  std::uint8_t charset;
};
constexpr Script kScripts[] = {
    {QT_TRANSLATE_NOOP("FontChooser", "Western"), 0},
    {QT_TRANSLATE_NOOP("FontChooser", "Symbol"), 2},
    {QT_TRANSLATE_NOOP("FontChooser", "Japanese"), 128},
    {QT_TRANSLATE_NOOP("FontChooser", "Hangul"), 129},
    {QT_TRANSLATE_NOOP("FontChooser", "Chinese (GB2312)"), 134},
    {QT_TRANSLATE_NOOP("FontChooser", "Chinese (Big5)"), 136},
    {QT_TRANSLATE_NOOP("FontChooser", "Greek"), 161},
    {QT_TRANSLATE_NOOP("FontChooser", "Turkish"), 162},
    {QT_TRANSLATE_NOOP("FontChooser", "Vietnamese"), 163},
    {QT_TRANSLATE_NOOP("FontChooser", "Hebrew"), 177},
    {QT_TRANSLATE_NOOP("FontChooser", "Arabic"), 178},
    {QT_TRANSLATE_NOOP("FontChooser", "Baltic"), 186},
    {QT_TRANSLATE_NOOP("FontChooser", "Cyrillic"), 204},
    {QT_TRANSLATE_NOOP("FontChooser", "Thai"), 222},
    {QT_TRANSLATE_NOOP("FontChooser", "Central European"), 238},
};

// Qt tells families apart by foundry ("URW Gothic [urw]"); a document names
// the family alone, which is what other programs know.
QString FamilyName(const QString& listed) {
  const qsizetype bracket = listed.lastIndexOf(QLatin1String(" ["));
  if (bracket > 0 && listed.endsWith(QLatin1Char(']'))) {
    return listed.left(bracket);
  }
  return listed;
}

struct NamedColor {
  const char* name;
  COLORREF value;
};

// The colours the platform's font dialog offers.
constexpr NamedColor kColors[] = {
    {QT_TRANSLATE_NOOP("FontChooser", "Black"), 0x000000},
    {QT_TRANSLATE_NOOP("FontChooser", "Maroon"), 0x000080},
    {QT_TRANSLATE_NOOP("FontChooser", "Green"), 0x008000},
    {QT_TRANSLATE_NOOP("FontChooser", "Olive"), 0x008080},
    {QT_TRANSLATE_NOOP("FontChooser", "Navy"), 0x800000},
    {QT_TRANSLATE_NOOP("FontChooser", "Purple"), 0x800080},
    {QT_TRANSLATE_NOOP("FontChooser", "Teal"), 0x808000},
    {QT_TRANSLATE_NOOP("FontChooser", "Gray"), 0x808080},
    {QT_TRANSLATE_NOOP("FontChooser", "Silver"), 0xC0C0C0},
    {QT_TRANSLATE_NOOP("FontChooser", "Red"), 0x0000FF},
    {QT_TRANSLATE_NOOP("FontChooser", "Lime"), 0x00FF00},
    {QT_TRANSLATE_NOOP("FontChooser", "Yellow"), 0x00FFFF},
    {QT_TRANSLATE_NOOP("FontChooser", "Blue"), 0xFF0000},
    {QT_TRANSLATE_NOOP("FontChooser", "Fuchsia"), 0xFF00FF},
    {QT_TRANSLATE_NOOP("FontChooser", "Aqua"), 0xFFFF00},
    {QT_TRANSLATE_NOOP("FontChooser", "White"), 0xFFFFFF},
};

QIcon Swatch(COLORREF color) {
  QPixmap pixmap(16, 12);
  pixmap.fill(FromColorRef(color));
  QPainter painter(&pixmap);
  painter.setPen(Qt::gray);
  painter.drawRect(0, 0, pixmap.width() - 1, pixmap.height() - 1);
  return QIcon(pixmap);
}

class FontChooser : public QDialog {
  Q_DECLARE_TR_FUNCTIONS(FontChooser)

 public:
  FontChooser(QWidget* owner, const QFont& font, COLORREF color,
              std::uint8_t charset)
      : QDialog(owner) {
    setObjectName("FontChooser");
    setWindowTitle(tr("Font"));
    setModal(true);

    fonts_ = new QFontDialog(this);
    fonts_->setObjectName("FontChooserFonts");
    fonts_->setWindowFlags(Qt::Widget);
    fonts_->setOptions(QFontDialog::NoButtons |
                       QFontDialog::DontUseNativeDialog);
    // Embedded: its own grip and margins would stand out inside ours.
    fonts_->setSizeGripEnabled(false);
    if (fonts_->layout() != nullptr) {
      fonts_->layout()->setContentsMargins(0, 0, 0, 0);
    }
    fonts_->setCurrentFont(ShowableFont(font));
    shown_font_ = fonts_->currentFont();
    // Esc or Enter inside the embedded chooser would close it alone and
    // leave an empty frame: they answer for the whole dialog.
    connect(fonts_, &QDialog::rejected, this, &QDialog::reject);
    connect(fonts_, &QDialog::accepted, this, &QDialog::accept);
    HideWritingSystems();
    WidenStyleList();

    scripts_ = new QComboBox(this);
    scripts_->setObjectName("FontChooserScript");
    for (const Script& script : kScripts) {
      scripts_->addItem(tr(script.name),
                        QVariant::fromValue<uint>(script.charset));
    }
    int script = scripts_->findData(QVariant::fromValue<uint>(charset));
    if (script < 0) {
      // A character set the list lacks is kept as it is.
      scripts_->addItem(tr("Other (%1)").arg(charset),
                        QVariant::fromValue<uint>(charset));
      script = scripts_->count() - 1;
    }
    scripts_->setCurrentIndex(script);

    colors_ = new QComboBox(this);
    colors_->setObjectName("FontChooserColor");
    for (const NamedColor& named : kColors) {
      colors_->addItem(Swatch(named.value), tr(named.name),
                       QVariant::fromValue<uint>(named.value));
    }
    int index = colors_->findData(QVariant::fromValue<uint>(color));
    if (index < 0) {
      colors_->addItem(Swatch(color), tr("Custom"),
                       QVariant::fromValue<uint>(color));
      index = colors_->count() - 1;
    }
    colors_->addItem(tr("Other..."));
    other_index_ = colors_->count() - 1;
    colors_->setCurrentIndex(index);
    last_index_ = index;
    connect(colors_, &QComboBox::activated, this,
            [this](int chosen) { ColorActivated(chosen); });

    auto* color_label = new QLabel(tr("&Color:"), this);
    color_label->setBuddy(colors_);
    auto* script_label = new QLabel(tr("Sc&ript:"), this);
    script_label->setBuddy(scripts_);
    auto* color_row = new QHBoxLayout;
    color_row->addWidget(color_label);
    color_row->addWidget(colors_);
    color_row->addSpacing(fontMetrics().averageCharWidth() * 2);
    color_row->addWidget(script_label);
    color_row->addWidget(scripts_);
    color_row->addStretch(1);

    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fonts_);
    layout->addLayout(color_row);
    layout->addWidget(buttons);

    // The sample shows the colour as well as the font. Its group is the one
    // with a line edit, whatever language its title is in.
    for (QGroupBox* group : fonts_->findChildren<QGroupBox*>()) {
      if (QLineEdit* sample = group->findChild<QLineEdit*>()) sample_ = sample;
    }
    ShowColor();
  }

  QFont ChosenFont() const { return fonts_->currentFont(); }
  QFont ShownFont() const { return shown_font_; }
  COLORREF ChosenColor() const {
    return colors_->itemData(colors_->currentIndex()).toUInt();
  }
  std::uint8_t ChosenCharset() const {
    return static_cast<std::uint8_t>(
        scripts_->itemData(scripts_->currentIndex()).toUInt());
  }

 private:
  // A face this machine lacks would open the lists on an arbitrary family in
  // its regular style: show the face that stands in for it, so the style list
  // shows the present weight and slant.
  static QFont ShowableFont(QFont font) {
    if (!QFontDatabase::hasFamily(font.family())) {
      font.setFamily(QFontInfo(font).family());
    }
    font.setStyleName(NearestStyle(font));
    return font;
  }

  // The family's style that is the font: its slant, the nearest weight,
  // not condensed or expanded. Left to itself the dialog takes the first
  // style when none is named as it knows them ("Book", not "Normal"), which
  // may be "Oblique" for an upright font.
  static QString NearestStyle(const QFont& font) {
    QString best;
    int best_score = 0;
    for (const QString& style : QFontDatabase::styles(font.family())) {
      const QFont candidate = QFontDatabase::font(font.family(), style, 12);
      const int score =
          (candidate.italic() != font.italic() ? 10000 : 0) +
          std::abs(candidate.weight() - font.weight()) * 10 +
          std::abs(candidate.stretch() - QFont::Unstretched) +
          (style.contains(QLatin1String("Condensed"), Qt::CaseInsensitive) ||
                   style.contains(QLatin1String("Expanded"),
                                  Qt::CaseInsensitive)
               ? 500
               : 0);
      if (best.isEmpty() || score < best_score) {
        best = style;
        best_score = score;
      }
    }
    return best;
  }

  // Room for the longest style name of any family ("Condensed Bold
  // Oblique"), at any scale, beside the scroll bar.
  void WidenStyleList() {
    const QList<QListView*> lists = fonts_->findChildren<QListView*>();
    if (lists.size() < 2) return;
    QListView* styles = lists[1];
    const QFontMetrics metrics(styles->font());
    int widest = 0;
    for (const QString& family : QFontDatabase::families()) {
      for (const QString& style : QFontDatabase::styles(family)) {
        widest = std::max(widest, metrics.horizontalAdvance(style));
      }
    }
    const int frame = styles->frameWidth() * 2;
    const int bar = styles->style()->pixelMetric(QStyle::PM_ScrollBarExtent,
                                                 nullptr, styles);
    styles->setMinimumWidth(widest + metrics.averageCharWidth() * 2 + frame +
                            bar);
  }

  // Qt's writing-system filter would only narrow the family list: the
  // script box beside the colour sets the character set instead.
  void HideWritingSystems() {
    for (QComboBox* box : fonts_->findChildren<QComboBox*>()) box->hide();
    for (QLabel* label : fonts_->findChildren<QLabel*>()) {
      if (qobject_cast<QComboBox*>(label->buddy()) != nullptr) label->hide();
    }
  }

  void ColorActivated(int chosen) {
    if (chosen == other_index_) {
      QColor picked = QColorDialog::getColor(
          FromColorRef(ChosenColor(last_index_)), this, tr("Color"));
      if (!picked.isValid()) {
        colors_->setCurrentIndex(last_index_);
        return;
      }
      COLORREF value = ToColorRef(picked);
      int found = colors_->findData(QVariant::fromValue<uint>(value));
      if (found < 0) {
        colors_->insertItem(other_index_, Swatch(value), tr("Custom"),
                            QVariant::fromValue<uint>(value));
        found = other_index_++;
      }
      colors_->setCurrentIndex(found);
    }
    last_index_ = colors_->currentIndex();
    ShowColor();
  }

  COLORREF ChosenColor(int index) const {
    return colors_->itemData(index).toUInt();
  }

  void ShowColor() {
    if (sample_ == nullptr) return;
    QPalette palette = sample_->palette();
    const QColor text = FromColorRef(ChosenColor());
    palette.setColor(QPalette::Text, text);
    // On paper, as it prints: dark text on white, light text (which would
    // vanish on white) on near black, whatever the theme's field colour.
    palette.setColor(QPalette::Base, text.lightnessF() < 0.6
                                         ? QColor(Qt::white)
                                         : QColor(0x20, 0x20, 0x20));
    sample_->setPalette(palette);
  }

  QFontDialog* fonts_ = nullptr;
  QComboBox* scripts_ = nullptr;
  QComboBox* colors_ = nullptr;
  QLineEdit* sample_ = nullptr;
  QFont shown_font_;
  int other_index_ = 0;
  int last_index_ = 0;
};

}  // namespace

bool RunFontDialog(QWidget* owner, LOGFONT& font, COLORREF& color) {
  FontChooser chooser(owner, ToQFont(font), color, font.lfCharSet);
  if (chooser.exec() != QDialog::Accepted) return false;

  // What the user left alone keeps its exact value: a face this machine
  // lacks keeps its name, a weight of 600 stays 600, a height stays as it
  // was, although the dialog shows the nearest it has.
  const QFont shown = chooser.ShownFont();
  const QFont chosen = chooser.ChosenFont();
  if (chosen.family() != shown.family()) {
    const QString family = FamilyName(chosen.family());
    font.lfFaceName = family.toStdString();
    font.lfPitchAndFamily = PitchAndFamily(chosen.family());
  }
  if (chosen.pointSizeF() != shown.pointSizeF() && chosen.pointSizeF() > 0) {
    font.lfHeight = LogHeight(chosen.pointSizeF());
  }
  if (chosen.weight() != shown.weight()) font.lfWeight = chosen.weight();
  if (chosen.italic() != shown.italic()) font.lfItalic = chosen.italic();
  font.lfUnderline = chosen.underline() ? 1 : 0;
  font.lfStrikeOut = chosen.strikeOut() ? 1 : 0;
  font.lfCharSet = chooser.ChosenCharset();
  color = chooser.ChosenColor();
  return true;
}

}  // namespace tabulon::ui
