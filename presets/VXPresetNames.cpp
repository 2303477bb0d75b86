/*
 * Lists the texts of collections and presets as literal arguments of QObject::tr(). Qt's lupdate
 * tool collects such literals from the source, while it cannot see a name that is passed in a
 * variable, as VXPresetItemWidget::showPreset() does. Both sides use the context "QObject", so a
 * translation stored for a line here is found when a tile looks up the same name. The source text
 * is the key of that lookup, which makes spelling, capitals and blanks part of the match.
 */
#include "presets/VXPresetNames.h"

// The results of the calls are dropped and the object stores nothing. What counts is that the
// literals stand in the source, so each text must stay a plain literal and not be put together
// from parts.
VXPresetNames::VXPresetNames()
    : QObject(nullptr)
{
    // Collection descriptions.
    QObject::tr("This collection features presets that will take out certain amounts of detail for a flat, smooth, artistic effect.");
    QObject::tr("This collection features subtle presets for removing dust/spots and enhancing edge detail.");
    QObject::tr("This collection features presets that simulate cartoon-like effects and line drawings.");
    // Descriptions are whole sentences and are keyed by their full text, so changing even the full
    // stop makes a new entry that needs its own translation.
    QObject::tr("Collection where the presets that you create are saved for easy access.");
    QObject::tr("This collection features presets that simulate different types of painterly effects.");
    QObject::tr("This collection imports the default presets from Orvane Facetra 3.");
    QObject::tr("This collection features presets that simulate various sketch drawings using different mediums.");
    // The collection "My Collection".
    QObject::tr("My Collection");
    // The collection "Mirthel" and its presets.
    QObject::tr("Mirthel");
    // Same text and context as the collection above, so the two share one entry and cannot be
    // translated differently.
    QObject::tr("Mirthel");
    QObject::tr("Mirthel Black and White");
    QObject::tr("Mirthel Black and White II");
    QObject::tr("Mirthel Desaturated");
    QObject::tr("Mirthel Desaturated II");
    QObject::tr("Mirthel II");
    QObject::tr("Mirthel III");
    QObject::tr("Mirthel IV");
    QObject::tr("Mirthel V");
    // Numbered names are listed one by one, because the number is part of the key: a translation
    // of "Mirthel Split Toned I" does nothing for "Mirthel Split Toned II".
    QObject::tr("Mirthel Split Toned I");
    QObject::tr("Mirthel Split Toned II");
    QObject::tr("Mirthel Split Toned III");
    QObject::tr("Mirthel Toned I");
    QObject::tr("Mirthel Toned II");
    QObject::tr("Mirthel Toned III");
    QObject::tr("Mirthel Toned IV");
    // The collection "Detail Removal and Enhancement" and its presets.
    QObject::tr("Detail Removal and Enhancement");
    QObject::tr("Dust Removal I");
    QObject::tr("Dust Removal II");
    QObject::tr("Dust Removal III");
    QObject::tr("Dust Removal IV");
    QObject::tr("Edge and Detail Boost");
    // Stands again in the "Facetra 3 Preset List" group below; both lines lead to the same entry,
    // and the groups merely order the list for the reader.
    QObject::tr("Image CrispEdge");
    QObject::tr("Spot Removal I");
    QObject::tr("Spot Removal II");
    QObject::tr("Spot Removal III");
    QObject::tr("Spot Removal IV");
    // The collection "Line and Ink" and its presets.
    QObject::tr("Line and Ink");
    QObject::tr("Black Line Only");
    QObject::tr("Black Line Only II");
    QObject::tr("Cartoon");
    QObject::tr("Cartoon Black and White");
    QObject::tr("Cartoon Black and White II");
    QObject::tr("Cartoon II");
    QObject::tr("Cartoon Natural");
    QObject::tr("Cartoon Natural II");
    QObject::tr("Dramatic");
    QObject::tr("Dramatic II");
    QObject::tr("Cartoon by D. Velmar");
    QObject::tr("Flat I");
    QObject::tr("Flat II");
    QObject::tr("Flat III");
    QObject::tr("Line and Ink I");
    QObject::tr("Line and Ink II");
    QObject::tr("Line and Ink III");
    QObject::tr("Line and Ink IV");
    QObject::tr("Line and Ink V");
    QObject::tr("Line and Ink VI");
    QObject::tr("Line and Ink VII");
    QObject::tr("Line and Ink VIII");
    QObject::tr("Paint Cartoon");
    QObject::tr("Paint Cartoon White Ink");
    QObject::tr("White Line Only");
    QObject::tr("White Line Only II");
    QObject::tr("Stylized Cartoon");
    QObject::tr("Stylized Cartoon White Ink");
    // The collection "Painting" and its presets.
    QObject::tr("Painting");
    QObject::tr("Dynamic Boost");
    QObject::tr("Dynamic Boost Cool");
    QObject::tr("Dynamic Boost Warm");
    QObject::tr("Ghostly Desaturated");
    QObject::tr("Ghostly Natural");
    QObject::tr("Impressions Color");
    QObject::tr("Impressions Natural");
    QObject::tr("Oil Painting");
    QObject::tr("Oil Painting Black and White");
    // Written without the "and" of the line before. As the text is the key, changing it here alone
    // would part it from a preset that bears this name.
    QObject::tr("Oil Painting Black White II");
    QObject::tr("Oil Painting II");
    QObject::tr("Oil Painting Toned I");
    QObject::tr("Oil Painting Toned II");
    QObject::tr("Oil Painting Toned III");
    QObject::tr("Oil Painting Toned IV");
    QObject::tr("Oil Painting Toned V");
    QObject::tr("Painting Colorful");
    QObject::tr("Painting Colorful II");
    QObject::tr("Painting Colorful III");
    QObject::tr("Painting Harsh Color");
    QObject::tr("Painting I");
    QObject::tr("Painting II");
    QObject::tr("Painting III");
    QObject::tr("Painting IV");
    QObject::tr("Painting V");
    QObject::tr("Underpainting");
    QObject::tr("Underpainting II");
    QObject::tr("Underpainting III");
    QObject::tr("Watercolor");
    QObject::tr("Watercolor II");
    // The collection "Sketch" and its presets.
    QObject::tr("Sketch");
    QObject::tr("Color Sketch");
    QObject::tr("Color Sketch II");
    QObject::tr("Color Sketch III");
    QObject::tr("Colored Pencil Hard");
    QObject::tr("Colored Pencil Hard II");
    QObject::tr("Colored Pencil Hard on Black");
    QObject::tr("Colored Pencil Light");
    QObject::tr("Colored Pencil Light II");
    QObject::tr("Colored Pencil Light on Black");
    QObject::tr("Crayon Sketch");
    QObject::tr("Crayon Sketch II");
    QObject::tr("Pastel");
    QObject::tr("Pastel II");
    QObject::tr("Pencil Hard");
    QObject::tr("Pencil Hard II");
    QObject::tr("Pencil Hard on Black");
    QObject::tr("Pencil Light");
    QObject::tr("Pencil Light II");
    QObject::tr("Pencil Light on Black");
    QObject::tr("Wood Carving");
    QObject::tr("Wood Carving II");
    // The collection "Facetra 3 Preset List" and its presets.
    QObject::tr("Facetra 3 Preset List");
    QObject::tr("Mirthel");
    QObject::tr("Cartoon");
    QObject::tr("Image CrispEdge");
    // Not the same key as "Painting Colorful" in the "Painting" group, since capitals count. The
    // names of this group that are worded in their own way, such as "Painting oil" beside "Oil
    // Painting", need translations of their own.
    QObject::tr("Painting colorful");
    QObject::tr("Painting harshColor");
    QObject::tr("Painting oil");
    QObject::tr("Painting watercolor");
    QObject::tr("Sketch color");
    QObject::tr("Sketch hardPencil");
    QObject::tr("Sketch lightPencil");
    // This name and the next repeat lines from the "Painting" and "Sketch" groups and add no new
    // entry. They keep this group complete, so a name can be dropped from one group without being
    // lost to the other.
    QObject::tr("Underpainting");
    QObject::tr("Wood Carving");
}
