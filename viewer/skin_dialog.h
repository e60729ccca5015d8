#pragma once

// The appearance dialog: pick a skin from previews of the installed ones
// (with the colours of the one selected), switch the random skin on or off,
// choose the transition effect and its block size, watching them play on a
// sample picture. It changes nothing outside itself: the caller reads its
// four values back after "OK".

#include <array>
#include <QColor>
#include <QDialog>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

class FxImage;
class QCheckBox;
class QEvent;
class QComboBox;
class QLabel;
class QListWidget;
class QPainter;
class QPushButton;
class QTabWidget;

// A small colour sample with a black outline.
class ColorSwatch : public QWidget
{
    Q_OBJECT
public:
    explicit ColorSwatch(QWidget* parent = nullptr);
    QColor fillColor() const { return m_fill; }
    void setFillColor(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill = Qt::white;
};

class TSkinDlg : public QDialog
{
    Q_OBJECT
public:
    // Skins from the folders that hold them (each ending with a separator), as ListSkins takes them.
    TSkinDlg(QWidget* owner, const QStringList& skinFolders);
    ~TSkinDlg() override;

    // Runs FormShow, then the dialog's modal loop. An error while preparing
    // (a preview or a colour that cannot be read) leaves before anything is
    // shown. Returns QDialog::Accepted for "OK" or a double click.
    int ShowModal();

    // The values carried in and out.
    const QStringList& skinList() const { return SkinList; }
    QString skinName() const { return SkinName; }
    void setSkinName(const QString& name) { SkinName = name; }
    bool randomSkin() const { return RandomSkin; }
    void setRandomSkin(bool random) { RandomSkin = random; }
    int effectNo() const { return EffectNo; }
    void setEffectNo(int effect) { EffectNo = effect; }
    int blockSize() const { return BlockSize; }
    void setBlockSize(int size) { BlockSize = size; }

    // Handlers.
    void FormCreate();
    void FormShow();
    void FormDestroy();
    static int LBMeasureItem();
    void LBDrawItem(QPainter& canvas, int index, const QRect& rect, bool selected) const;
    void LBClick();
    void LBDblClick();
    void Button1Click();
    void RSCBClick();
    void LB1Click();
    void CBChange();

    // The sample picture the effect preview plays on.
    static QImage SamplePicture();
    // "    10 - Vertical Interlace"
    static QString EffectItemText(int effect);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Controls, named as the dialog's design names them.
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QLabel* NL = nullptr;
    QListWidget* LB = nullptr;
    QCheckBox* RSCB = nullptr;
    std::array<ColorSwatch*, 12> S{};
    QListWidget* LB1 = nullptr;
    QComboBox* CB = nullptr;
    FxImage* Fx = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

    QStringList SkinList;
    QString SkinName;
    bool RandomSkin = false;
    int EffectNo = 0;
    int BlockSize = 2;

    void buildAppearanceTab();
    void buildEffectTab();
    void layOutAppearanceTab();
    void centreOnScreen();

    QWidget* m_panel = nullptr;
    QWidget* m_inner = nullptr;
    QWidget* m_header = nullptr;
    QStringList m_skinFolders;
    std::vector<QImage> m_previews; // one per item of LB
};
