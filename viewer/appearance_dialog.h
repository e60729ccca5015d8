#pragma once

// The appearance dialog: pick a skin from previews of the installed ones
// (with the colours of the one selected), switch the random skin on or off,
// choose the transition effect and its block size, watching them play on a
// sample picture. It changes nothing outside itself: the caller reads its
// four values back after "OK".

#include "skin_catalog.h"

#include <array>
#include <QColor>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

class FxImage;
class QCheckBox;
class QEvent;
class QComboBox;
class QListWidget;
class QPainter;
class QPushButton;
class QTabWidget;

// A small colour sample with a black outline.
// A label underneath, so that a screen reader reads it as a text: its name
// says what it colours and the colour.
class ColorSwatch : public QLabel
{
    Q_OBJECT
public:
    explicit ColorSwatch(QWidget* parent = nullptr);
    QColor fillColor() const { return m_fill; }
    void setFillColor(const QColor& colour);
    // What the colour is used for ("Sfondo del menu"), the first part of the name.
    void setRole(const QString& role);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateName();

    QColor m_fill = Qt::white;
    QString m_role;
};

class AppearanceDialog : public QDialog
{
    Q_OBJECT
public:
    // Lists the skins of `catalog` at once.
    AppearanceDialog(QWidget* owner, SkinCatalog catalog);

    // Runs showValues, then the dialog's modal loop. An error while preparing
    // (a preview or a colour that cannot be read) leaves before anything is
    // shown. Returns QDialog::Accepted for "OK" or a double click.
    int runModal();

    // The values carried in and out.
    const QStringList& skinList() const { return m_skinNames; }
    QString skinName() const { return m_skinName; }
    void setSkinName(const QString& name) { m_skinName = name; }
    bool randomSkin() const { return m_randomSkin; }
    void setRandomSkin(bool random) { m_randomSkin = random; }
    int effectNo() const { return m_effectNo; }
    void setEffectNo(int effect) { m_effectNo = effect; }
    int blockSize() const { return m_blockSize; }
    void setBlockSize(int size) { m_blockSize = size; }

    // Shows the values carried in and the previews of the listed skins.
    void showValues();
    // Draws one item of the skin list: its preview, marked when selected.
    static int skinItemHeight();
    void drawSkinItem(QPainter& canvas, int index, const QRect& rect, bool selected) const;

    // The sample picture the effect preview plays on.
    static QImage samplePicture();
    // "    10 - Vertical Interlace"
    static QString effectItemText(int effect);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showSelectedSkin();
    void confirm();
    void takeRandomSkin();
    void chooseEffect();

    // Each control's design name is its object name.
    QTabWidget* m_tabs = nullptr;
    QWidget* m_appearanceTab = nullptr;
    QWidget* m_effectTab = nullptr;
    QLabel* m_skinNameLabel = nullptr;
    QListWidget* m_skinList = nullptr;
    QCheckBox* m_randomSkinBox = nullptr;
    std::array<ColorSwatch*, 12> m_swatches{};
    QListWidget* m_effectList = nullptr;
    QComboBox* m_blockSizeBox = nullptr;
    FxImage* m_effectPreview = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;

    QStringList m_skinNames;
    QString m_skinName;
    bool m_randomSkin = false;
    int m_effectNo = 0;
    int m_blockSize = 2;

    void buildAppearanceTab();
    void buildEffectTab();
    void layOutAppearanceTab();
    void centreOnScreen();

    QWidget* m_panel = nullptr;
    QWidget* m_inner = nullptr;
    QWidget* m_header = nullptr;
    SkinCatalog m_catalog;
    std::vector<QImage> m_previews; // one per item of m_skinList
};
