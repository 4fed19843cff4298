#include "display_object.h"

#include "bus_errors.h"
#include "display_adaptor.h"
#include "display_picture.h"
#include <Glimmra/usrGlimmra.h>

namespace glimmradbus {

DisplayObject::DisplayObject(usrGlimmra& display, QObject* parent)
    : QObject(parent), display_(&display) {
    new DisplayAdaptor(this);
}

int DisplayObject::Columns() const {
    return display_ ? display_->Columns() : 0;
}

int DisplayObject::Rows() const {
    return display_ ? display_->Rows() : 0;
}

QString DisplayObject::Text() const {
    return display_ ? displayText(*display_) : QString();
}

QList<uint> DisplayObject::Picture() {
    return display_ ? displayPicture(*display_) : QList<uint>();
}

void DisplayObject::SaveImage(const QString& path) {
    if (!display_) {
        return;
    }
    if (const QString problem = saveDisplayImage(*display_, path); !problem.isEmpty()) {
        replyFailed(*this, problem);
    }
}

} // namespace glimmradbus
