#include "image/editor_document.h"

#include "image/configuration.h"
#include "image/radio_models.h"

namespace qzt {

void EditorDocument::remember(int radioType, int bandIndex) {
    mutableConfiguration().radioType = radioType;
    mutableConfiguration().bandIndex = bandIndex;
}

Selections EditorDocument::selections() const {
    Selections s = selections_;
    s.radioType = radioType();
    s.bandIndex = bandIndex();
    s.typeCode = image_[cell::RadioTypeCode];
    return s;
}

void EditorDocument::selectModel(int index) {
    selections_.modelMark = 0;
    const Band* marked = bandFor(selections_.bandMark);
    const BandGroup group = marked != nullptr && marked->group == BandGroup::Vhf ? BandGroup::Vhf : BandGroup::Uhf;
    if (const RadioModel* model = radioModelFor(index, group)) {
        selections_.modelMark = index;
        mutableConfiguration().radioType = model->radioType;
        image_[cell::RadioTypeCode] = std::string(model->typeCode);
    }
    tell({ConfigurationChange::Kind::Model, Field::Model, -1});
}

void EditorDocument::selectBand(int index) {
    selections_.bandMark = -1;
    mutableConfiguration().bandIndex = index;
    if (const Band* band = bandFor(index)) {
        selections_.bandMark = index;
        selections_.bandBase = band->baseMHz;
        const int modelIndex = selections_.modelMark != 0 ? selections_.modelMark : kModelCount;
        if (const RadioModel* model = radioModelFor(modelIndex, band->group)) {
            mutableConfiguration().radioType = model->radioType;
            image_[cell::RadioTypeCode] = std::string(model->typeCode);
        }
    }
    tell({ConfigurationChange::Kind::Band, Field::Band, -1});
}

void EditorDocument::restoreSelections(const Selections& selections) {
    selections_ = selections;
    mutableConfiguration().radioType = selections.radioType;
    mutableConfiguration().bandIndex = selections.bandIndex;
    image_[cell::RadioTypeCode] = selections.typeCode;
    tell({ConfigurationChange::Kind::Band, Field::Band, -1});
    tell({ConfigurationChange::Kind::Model, Field::Model, -1});
}

void EditorDocument::reload() {
    const ImageSelections found = selectionsFromImage(image_);
    if (found.radioType && found.modelIndex) {
        mutableConfiguration().radioType = *found.radioType;
        selectModel(*found.modelIndex);
    }
    if (found.bandIndex) selectBand(*found.bandIndex);
    Configuration decoded = decodeConfiguration(image_);
    // The menus' model and band, which an image without them leaves as they were.
    decoded.radioType = radioType();
    decoded.bandIndex = bandIndex();
    replace(decoded);
}

}  // namespace qzt
