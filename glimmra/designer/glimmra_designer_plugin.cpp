#include "glimmra_designer_plugin.h"

#include <Glimmra/usrGlimmra.h>

#include <QIcon>
#include <QPainter>
#include <QPixmap>

GlimmraDesignerPlugin::GlimmraDesignerPlugin(QObject* parent) : QObject(parent) {}

QString GlimmraDesignerPlugin::name() const {
    return QStringLiteral("usrGlimmra");
}

QString GlimmraDesignerPlugin::group() const {
    return QStringLiteral("Glimmra");
}

QString GlimmraDesignerPlugin::toolTip() const {
    return QStringLiteral("LED-Punktmatrix-Anzeige mit Text in Zellen von 6 × 8 LEDs");
}

QString GlimmraDesignerPlugin::whatsThis() const {
    return QStringLiteral(
        "Ein Raster von LEDs, jede an oder aus, sichtbar oder verborgen, mit eigenen Farben. "
        "PrintText schreibt Text, SetLed schaltet eine LED; MouseDown, MouseMove und MouseUp "
        "melden die LED unter dem Mauszeiger.");
}

QString GlimmraDesignerPlugin::includeFile() const {
    return QStringLiteral("Glimmra/usrGlimmra.h");
}

// A 4 x 4 grid of round LEDs, two of them lit, drawn at the sizes the widget box uses.
QIcon GlimmraDesignerPlugin::icon() const {
    QIcon icon;
    for (const int size : {16, 22, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::black);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal cell = size / 4.0;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                const bool lit = (x + y) % 3 == 0;
                painter.setPen(lit ? QColor(0xFF, 0xC0, 0xC0) : Qt::black);
                painter.setBrush(lit ? QColor(0xFF, 0, 0) : QColor(0x40, 0, 0));
                painter.drawEllipse(QRectF(x * cell + 1, y * cell + 1, cell - 2, cell - 2));
            }
        }
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

bool GlimmraDesignerPlugin::isContainer() const {
    return false;
}

QWidget* GlimmraDesignerPlugin::createWidget(QWidget* parent) {
    return new usrGlimmra(parent);
}

bool GlimmraDesignerPlugin::isInitialized() const {
    return initialized_;
}

void GlimmraDesignerPlugin::initialize(QDesignerFormEditorInterface*) {
    initialized_ = true;
}

// A new widget in a form: the default grid of 6 x 8 LEDs at 12 pixels each.
QString GlimmraDesignerPlugin::domXml() const {
    return QStringLiteral(R"(<ui language="c++" displayname="usrGlimmra">
 <widget class="usrGlimmra" name="usrGlimmra1">
  <property name="geometry">
   <rect><x>0</x><y>0</y><width>72</width><height>96</height></rect>
  </property>
 </widget>
 <customwidgets>
  <customwidget>
   <class>usrGlimmra</class>
   <extends>QWidget</extends>
   <header>Glimmra/usrGlimmra.h</header>
  </customwidget>
 </customwidgets>
</ui>
)");
}
