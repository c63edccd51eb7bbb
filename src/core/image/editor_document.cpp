/*
 * Extends ConfigurationModel with the menus' selections, the image cells, the origin and the saved
 * flag. selectModel and selectBand change the radio type, band and cell 4 together and always
 * tell, giving the selections before so an undo step can be recorded. reload, load and restore put
 * selections and a configuration in place with replace last, so the Whole notice follows Band and
 * Model. changing sees every notice, records savedBefore and clears saved.
 */
#include "image/editor_document.h"

#include <memory>
#include <utility>

#include "image/configuration.h"
#include "image/radio_models.h"

namespace qzt {

void EditorDocument::remember(int radioType, int bandIndex) {
    // Written through mutableConfiguration, so no notice goes out and saved stays as it was.
    mutableConfiguration().radioType = radioType;
    mutableConfiguration().bandIndex = bandIndex;
}

Selections EditorDocument::selections() const {
    // The radio type and band come from the configuration and the type code from cell 4, replacing
    // the copies held in selections_.
    Selections s = selections_;
    s.radioType = radioType();
    s.bandIndex = bandIndex();
    s.typeCode = image_[cell::RadioTypeCode];
    return s;
}

std::string Origin::name() const {
    // The file name comes first; a read with no backup file is "the scanner"; anything else is
    // empty.
    if (!file.empty()) return file.filename().string();
    return kind == Kind::Read ? "the scanner" : std::string();
}

bool DocumentState::sameContent(const DocumentState& other) const {
    // Origin and saved are left out of the comparison.
    return configuration == other.configuration && selections == other.selections && image.cells == other.image.cells;
}

void EditorDocument::changing(ConfigurationChange& change) {
    // The saved state is kept in the notice before it changes, so an undo can put it back.
    change.savedBefore = saved_;
    // This matches encodeInto's fill-in: a Default Channel that was empty and is now "0000".
    const bool storedAsIs = change.kind == ConfigurationChange::Kind::Setting && change.field == Field::DefaultChannel &&
                            change.before.empty() && configuration().defaultChannel == "0000";
    // Only a Whole change carries wholeBefore; a replacement by an equal configuration keeps the
    // document saved.
    const bool unchanged = change.wholeBefore && *change.wholeBefore == configuration();
    if (!storedAsIs && !unchanged) saved_ = false;
}

void EditorDocument::selectModel(int index) {
    ConfigurationChange change{ConfigurationChange::Kind::Model, Field::Model, -1};
    change.numberBefore = radioType();
    change.selectionsBefore = std::make_shared<const Selections>(selections());
    // The mark is cleared first, so an index with no model leaves no mark, while the radio type
    // and cell 4 stay as they were.
    selections_.modelMark = 0;
    const Band* marked = bandFor(selections_.bandMark);
    // The band group is VHF only when the marked band is VHF; no mark or any other group gives
    // UHF.
    const BandGroup group = marked != nullptr && marked->group == BandGroup::Vhf ? BandGroup::Vhf : BandGroup::Uhf;
    if (const RadioModel* model = radioModelFor(index, group)) {
        selections_.modelMark = index;
        mutableConfiguration().radioType = model->radioType;
        image_[cell::RadioTypeCode] = std::string(model->typeCode);
    }
    tell(std::move(change));
}

void EditorDocument::selectBand(int index) {
    ConfigurationChange change{ConfigurationChange::Kind::Band, Field::Band, -1};
    change.numberBefore = bandIndex();
    change.selectionsBefore = std::make_shared<const Selections>(selections());
    // bandIndex takes the index even outside the menu; the mark and base change only when bandFor
    // finds the band, so the base stays that of the last band in the menu.
    selections_.bandMark = -1;
    mutableConfiguration().bandIndex = index;
    if (const Band* band = bandFor(index)) {
        selections_.bandMark = index;
        selections_.bandBase = band->baseMHz;
        // With no model marked, the last model is used.
        const int modelIndex = selections_.modelMark != 0 ? selections_.modelMark : kModelCount;
        if (const RadioModel* model = radioModelFor(modelIndex, band->group)) {
            mutableConfiguration().radioType = model->radioType;
            image_[cell::RadioTypeCode] = std::string(model->typeCode);
        }
    }
    tell(std::move(change));
}

void EditorDocument::restoreSelections(const Selections& selections) {
    // Taken before anything changes, so both notices carry the same earlier selections.
    const auto before = std::make_shared<const Selections>(this->selections());
    selections_ = selections;
    mutableConfiguration().radioType = selections.radioType;
    mutableConfiguration().bandIndex = selections.bandIndex;
    image_[cell::RadioTypeCode] = selections.typeCode;
    // Band is told before Model.
    ConfigurationChange band{ConfigurationChange::Kind::Band, Field::Band, -1};
    band.numberBefore = before->bandIndex;
    band.selectionsBefore = before;
    tell(std::move(band));
    ConfigurationChange model{ConfigurationChange::Kind::Model, Field::Model, -1};
    model.numberBefore = before->radioType;
    model.selectionsBefore = before;
    tell(std::move(model));
}

void EditorDocument::reload() {
    const ImageSelections found = selectionsFromImage(image_);
    if (found.radioType && found.modelIndex) {
        // The radio type is set first, so if selectModel finds no model for the index, the image's
        // radio type stays.
        mutableConfiguration().radioType = *found.radioType;
        selectModel(*found.modelIndex);
    }
    // The band is selected after the model and may set the radio type again from the model mark
    // and the band group.
    if (found.bandIndex) selectBand(*found.bandIndex);
    Configuration decoded = decodeConfiguration(image_);
    // The menus' model and band, which an image without them leaves as they were.
    decoded.radioType = radioType();
    decoded.bandIndex = bandIndex();
    replace(decoded);
}

void EditorDocument::load(Origin::Kind kind, const std::filesystem::path& file) {
    // Cell 4 is read before reload, because selectModel and selectBand may rewrite it; it becomes
    // the origin's modelCode.
    const std::string code = image_[cell::RadioTypeCode];
    reload();
    origin_ = Origin{kind, file, code, {}};
    // Marks the document saved after the notice from replace has cleared it.
    markSaved();
}

void EditorDocument::savedAs(const std::filesystem::path& file) {
    origin_.kind = Origin::Kind::File;
    origin_.file = file;
    origin_.importedPlan.clear();
    markSaved();
}

void EditorDocument::markSaved() {
    saved_ = true;
    ++saveCount_;
}

void EditorDocument::importPlan(const Configuration& imported, const std::string& planFile) {
    // replace tells first, so listeners still see the previous importedPlan in the origin while
    // they are told.
    replace(imported);
    // Each import replaces the channel list and its tones.
    origin_.importedPlan = planFile;
}

DocumentState EditorDocument::state() const {
    return DocumentState{image_, snapshot(), selections(), origin_, saved_};
}

void EditorDocument::restore(const DocumentState& state) {
    // The image comes first, then the selections (Band and Model notices), then the configuration
    // (Whole).
    image_ = state.image;
    restoreSelections(state.selections);
    replace(state.configuration);
    origin_ = state.origin;
    // Origin and saved are set last, overriding what changing set during the notices.
    saved_ = state.saved;
}

}  // namespace qzt
