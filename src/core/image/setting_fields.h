#pragma once
// The settings a configuration keeps as text and as switches, by field: the
// one place that ties a Field to its member, for a configuration and a const
// one alike. nullptr for a field that is neither.
#include "image/configuration.h"
#include "image/field_table.h"

namespace qzt {

template <class C>
auto textOf(C& c, Field field) -> decltype(&c.scanHoldTime) {
    switch (field) {
    case Field::ScanHoldTime: return &c.scanHoldTime;
    case Field::SquelchSetting: return &c.squelchSetting;
    case Field::DefaultChannel: return &c.defaultChannel;
    case Field::PriorityScanChannel: return &c.priorityScanChannel;
    default: return nullptr;
    }
}

template <class C>
auto switchOf(C& c, Field field) -> decltype(&c.batterySave) {
    switch (field) {
    case Field::BatterySave: return &c.batterySave;
    case Field::LedBacklight: return &c.backlight;
    default: return nullptr;
    }
}

}  // namespace qzt
