/*
 * Declares food.json and scene.json as tables of key, member pointer, range and description. The
 * same tables read the files and produce their Markdown reference, so a field is described in one
 * place. Small tables are nested in larger ones: look parts in foods, foods in the food file,
 * camera poses and timings in the scene. Each is a function-local static built on the first call,
 * and callers share it by reference. ContentReference joins the tables' Markdown with the general
 * rules into one text.
 */
#include "content/ContentSchema.h"

#include "engine/platform/Links.h"

namespace chowline::content {

namespace {

// A check for a text field: nullopt accepts the value, a string is the reason for refusing it. The
// reason is worded to follow the field's name, as in "must not be empty".
std::optional<std::string> NotEmpty(const std::string& s) {
    if (s.empty()) return "must not be empty";
    return std::nullopt;
}

// Asks the engine's own link rules, so that an address the engine would refuse is found while the
// content loads and not when the player taps the link. The engine's reason is kept at the end of
// the message.
std::optional<std::string> Openable(const std::string& url) {
    if (auto why = engine::UrlRefusal(url)) return "cannot be opened: " + *why;
    return std::nullopt;
}

// The table is made in two steps: first the empty static object, then its fields. Were it built by
// one initializer, as the other tables are, the `parts` field would have to name this function's
// result while that result was still being initialized, and entering such an initialization again
// is undefined. It must also stay this one object and not be returned by value, since its own
// field refers to it.
const RecordSchema<LookPart>& LookPartSchema() {
    // A part holds parts: the table refers to itself, so it is filled in place.
    static RecordSchema<LookPart> schema(
        "a look part",
        "One part of a food's look: a shape, or a group (no shape) that places and turns the parts inside "
        "it. Positions and sizes are in units of the food's `size`, times the `scale` of every group "
        "around the part.");
    // A static initializer runs once, so the fields are added on the first call and not again on
    // later ones. The value itself means nothing; it exists to give the lambda something to
    // initialize.
    static const bool filled = [] {
        schema.Text("name", &LookPart::name, "the part's name in the scene")
            .Choice("shape", &LookPart::shape,
                    {{"none", LookShape::Group},
                     {"sphere", LookShape::Sphere},
                     {"box", LookShape::Box},
                     {"cylinder", LookShape::Cylinder},
                     {"cone", LookShape::Cone}},
                    "the part's shape; none: a group (a sphere of unequal extents is an ellipsoid; a cone's "
                    "tip is at +y)")
            .Vec3(
                "size", &LookPart::size, 0.f, 10.f,
                "the shape's full extents: a sphere's diameters, a cylinder's or cone's diameter (x, z) and "
                "height (y)")
            .Vec3("at", &LookPart::at, -10.f, 10.f, "the part's place in its group; +z faces the player")
            .Vec3("turn", &LookPart::turn, -360.f, 360.f, "Euler angles in degrees (z, then x, then y)")
            .Custom({"color", "[x, y, z] numbers", "0 to 1", "the food's colour", "the part's own colour"},
                    [](LookPart& part, const nlohmann::json& v, const FieldPlace& at) {
                        // One key sets two members, which is why this is a Custom field. [0, 0, 0]
                        // is a valid colour, black, so the value of `color` cannot tell whether
                        // the author wrote one; `ownColor` records that the key was there. Without
                        // it the part takes the food's colour times `tint`.
                        part.color = schema::ReadVec3(v, 0.f, 1.f, at);
                        part.ownColor = true;
                    })
            .Number("tint", &LookPart::tint, "without a colour of its own: the food's colour times this", 0.f,
                    2.f)
            .Number("scale", &LookPart::scale, "the unit of the parts inside this one, times the group's",
                    0.01f, 10.f)
            .Text("detail", &LookPart::detail, "a detail of `details` whose parts this one holds too", false,
                  "a name of `details`")
            .List("parts", &LookPart::parts, schema, 1, "the parts inside this one", true);
        return true;
    }();
    (void)filled;
    return schema;
}

// Builds the table for one of the two food lists; they differ in their wording and in
// `affectTime`. The `poisoned` member has no key here, so an author chooses it by the list a food
// stands in, not by a field. The table is returned by value, and FoodFileSchema keeps the two
// results.
RecordSchema<FoodSpec> FoodSchema(bool poisoned) {
    RecordSchema<FoodSpec> r(poisoned ? "a poisoned food" : "a good food",
                             poisoned
                                 ? "One kind of poisoned food: a bite takes weight and shows the poison bar."
                                 : "One kind of good food: a bite adds its weight.");
    r.Text("name", &FoodSpec::name, "the food's name, unique in its list", true, "not empty", NotEmpty, 40)
        .Integer("weight", &FoodSpec::weight, 0, 1000000,
                 poisoned ? "kilograms a bite takes away" : "kilograms a bite adds");
    // Declared for poisoned food alone, so the key in a good food counts as an unknown field. The
    // chain of calls is broken here to let this one field depend on the argument.
    if (poisoned)
        r.Number("affectTime", &FoodSpec::affectTime, "seconds the poison bar runs after a bite", 0.f,
                 3600.f);
    r.Number("destroyTimer", &FoodSpec::destroyTimer, "seconds an eaten item stays before it is removed", 0.f,
             60.f)
        .Choice("shape", &FoodSpec::shape,
                {{"sphere", FoodShape::Sphere},
                 {"box", FoodShape::Box},
                 {"cylinder", FoodShape::Cylinder},
                 {"cone", FoodShape::Cone}},
                "the plain shape of a food without a look of its own")
        .Number("size", &FoodSpec::size, "the look's size in world units", 0.05f, 3.f)
        .Number("colliderRadius", &FoodSpec::colliderRadius,
                "radius of the item's collision core: how far off the mouth's line it is still caught", 0.01f,
                3.f)
        .Vec3("color", &FoodSpec::color, 0.f, 1.f, "red, green and blue of the food, 0 to 1")
        .List("look", &FoodSpec::look, LookPartSchema(), 1,
              "the parts the food is drawn with; without it the food is drawn in its plain `shape`, with a "
              "warning",
              true);
    return r;
}

const RecordSchema<CameraPreset>& CameraPresetSchema() {
    static const RecordSchema<CameraPreset> schema = [] {
        RecordSchema<CameraPreset> r("a camera pose", "Where the camera is and where it looks.");
        // The field of view stays strictly between 0 and 180 degrees because a perspective
        // projection divides by the tangent of half the angle: at 179 that tangent is about 115,
        // at 180 it has no finite value, and at 0 it is zero.
        r.Vec3("Position", &CameraPreset::Position, -1e4f, 1e4f, "world position")
            .Vec3("Rotation", &CameraPreset::Rotation, -360.f, 360.f,
                  "Euler angles in degrees (z, then x, then y)")
            .Number("FieldOfView", &CameraPreset::FieldOfView, "vertical field of view in degrees", 1.f,
                    179.f);
        return r;
    }();
    return schema;
}

const RecordSchema<Timings>& TimingsSchema() {
    static const RecordSchema<Timings> schema = [] {
        RecordSchema<Timings> r("timings", "How long the screens between levels last.");
        // Ranges that begin at 0 let the data drop a wait altogether, as for the start-up hint and
        // the result. The bonus phase cannot go below half a second, nor the loading screen and
        // the blinks below one second.
        r.Number("startupDisplayDelay", &Timings::startupDisplayDelay,
                 "seconds the start-up hint shows before play", 0.f, 60.f)
            .Number("multiplierDisplayTime", &Timings::multiplierDisplayTime, "seconds of the bonus phase",
                    0.5f, 60.f)
            .Integer("multiplierTargetCPS", &Timings::multiplierTargetCPS, 1, 100000,
                     "taps per second that fill the bonus gauge")
            .Number("multiplierSmoothSpeed", &Timings::multiplierSmoothSpeed,
                    "how fast the bonus gauge follows the taps", 0.f, 1000.f)
            .Number("completeDisplayTime", &Timings::completeDisplayTime, "seconds the result shows", 0.f,
                    60.f)
            .Number("loadingDelay", &Timings::loadingDelay, "seconds of the loading screen", 1.f, 10.f)
            .Number("blinkDelay", &Timings::blinkDelay, "seconds between two blinks of the head", 1.f, 10.f);
        return r;
    }();
    return schema;
}

}  // namespace

const RecordSchema<FoodFile>& FoodFileSchema() {
    // These two are static like the file's table below, which lets its lambda name them without a
    // capture and keeps them alive as long as the table made from them. They have to come first,
    // because the lambda uses both.
    static const RecordSchema<FoodSpec> good = FoodSchema(false), bad = FoodSchema(true);
    static const RecordSchema<FoodFile> schema = [] {
        RecordSchema<FoodFile> r("food.json", "The food that rides the belt: an object with two lists.");
        r.List("good", &FoodFile::good, good, 1, "the good food, drawn at random")
            .List("bad", &FoodFile::bad, bad, 1,
                  "the poisoned food, drawn at random while a level has bad food")
            .Custom({"details", "object", "names to lists of look parts", "{}",
                     "details that several looks share: a look part with `detail` holds the named parts"},
                    [](FoodFile& file, const nlohmann::json& v, const FieldPlace& at) {
                        // Tested before the loop because nlohmann's items() walks arrays too and
                        // hands out the indexes "0", "1" as keys; a list written here by mistake
                        // would otherwise turn into details with those names.
                        if (!v.is_object()) at.Fail(v, "must be an object of names and lists of look parts");
                        for (const auto& [name, parts] : v.items()) {
                            // The names in `details` are the author's own, so no fixed field can
                            // be declared for them. Each entry is read as a small record with a
                            // single field instead, which gives its parts the same checks as a
                            // food's look. For {"skull": [a, b]} the table gets one key, "skull",
                            // reads a and b into holder.parts, and the list is then moved to
                            // file.details["skull"].
                            struct Holder {
                                std::vector<LookPart> parts;
                            } holder;
                            RecordSchema<Holder> one("", "");
                            one.List(name, &Holder::parts, LookPartSchema(), 1, "");
                            // With these double braces nlohmann builds an object, not an array:
                            // the outer list has one element, a pair that begins with a string, so
                            // the result is {name: parts}. File and record name are passed on for
                            // the error messages.
                            one.Read(nlohmann::json{{name, parts}}, holder, at.file, "details");
                            file.details[name] = std::move(holder.parts);
                        }
                    });
        return r;
    }();
    return schema;
}

// The JSON is nested but SceneSpec is mostly flat. A Section is a table over the same SceneSpec,
// so {"belt": {"length": 20}} sets beltLength directly and head.mouth.size sets mouthSize. An
// Object goes into a member with a type of its own, such as `menu` or `timings`. The statics stand
// from the inside out, since `head` needs `mouth` and the last table needs nearly all the others.
const RecordSchema<SceneSpec>& SceneFileSchema() {
    using S = SceneSpec;
    static const RecordSchema<S> camera = [] {
        RecordSchema<S> r("camera", "The three camera poses.");
        r.Object("menu", &S::menu, CameraPresetSchema(), true, "the menu's pose")
            .Object("stage", &S::stage, CameraPresetSchema(), true, "the pose during play")
            .Object("head", &S::head, CameraPresetSchema(), true, "the head close-up of the bonus phase");
        return r;
    }();
    static const RecordSchema<S> belt = [] {
        RecordSchema<S> r("belt", "The conveyor belt.");
        r.Vec3("position", &S::beltPosition, -1e4f, 1e4f, "the belt's centre")
            .Number("length", &S::beltLength, "length along z", 1.f, 1000.f)
            .Number("width", &S::beltWidth, "width along x", 0.5f, 100.f);
        return r;
    }();
    static const RecordSchema<S> mouth = [] {
        // The name is the dotted path from the top of scene.json, because this section sits inside
        // `head`. Extents start at 0.01, so the box cannot be flat along an axis.
        RecordSchema<S> r("head.mouth", "The mouth's trigger volume, a box in the head's frame.");
        r.Vec3("center", &S::mouthCenter, -10.f, 10.f, "the box's centre")
            .Vec3("size", &S::mouthSize, 0.01f, 10.f,
                  "the box's extents: narrow across the belt (x), deep in y and z so falling food passes it");
        return r;
    }();
    static const RecordSchema<S> head = [] {
        RecordSchema<S> r("head", "The player's head.");
        r.Vec3("position", &S::headPosition, -1e4f, 1e4f, "where the head stands; it moves only in x")
            .Section("mouth", mouth, false, "the mouth's trigger volume");
        return r;
    }();
    static const RecordSchema<S> links = [] {
        RecordSchema<S> r("links",
                          "The pause menu's links: http, https or mailto addresses, checked when loaded.");
        r.Text("contactUs", &S::contactUsUrl, "the contact link", true, "an openable address", Openable)
            .Text("privacyPolicy", &S::privacyPolicyUrl, "the privacy policy", true, "an openable address",
                  Openable)
            .Text("termsOfUse", &S::termsOfUseUrl, "the terms of use", true, "an openable address", Openable);
        return r;
    }();
    static const RecordSchema<S> texts = [] {
        RecordSchema<S> r("texts", "The texts the screens show.");
        r.Text("poisonCaption", &S::poisonCaption, "the poison bar's caption")
            .Text("loading", &S::loadingText, "the loading screen's text")
            .Text("startupHint", &S::startupHint, "the hint before play")
            .Text("tapFast", &S::tapFastText, "the bonus phase's prompt")
            .Text("poisonHint", &S::poisonHint, "the hint after the first poisoned bite")
            .Text("linkFailed", &S::linkFailedText, "said when no program could open a link");
        return r;
    }();
    static const RecordSchema<S> settings = [] {
        // The keys are spelled with the underscore in the data file, while the members are not;
        // renaming a key here makes existing files fail with an unknown field. GameContent passes
        // the three values to GameSettings as its starting values.
        RecordSchema<S> r("settings", "The switches' values before the player first changes them.");
        r.Bool("_isMusicOn", &S::musicOn, "music")
            .Bool("_isSoundOn", &S::soundOn, "sound effects")
            .Bool("_isVibrOn", &S::vibrOn, "vibration");
        return r;
    }();
    static const RecordSchema<S> schema = [] {
        RecordSchema<S> r("scene.json",
                          "The playing field, the cameras, timings, links, texts and switches.");
        r.Section("camera", camera, true, "the camera poses")
            .Section("belt", belt, true, "the belt")
            .Vec3List("spawnPoints", &S::spawnPoints, 2, -1e4f, 1e4f,
                      "where food appears, at the belt's far end; spread them over the head's reach")
            .Section("head", head, true, "the head")
            .Object("timings", &S::timings, TimingsSchema(), false, "the screens' timings")
            .Section("links", links, true, "the pause menu's links")
            .Section("texts", texts, false, "the texts")
            .Section("settings", settings, false, "the switches' first values");
        return r;
    }();
    return schema;
}

// Any change to a key, range, default or description in the tables changes this text, and
// docs/CONTENT.md has to be written again with it. The nesting limit is taken from its constant,
// but the 4 MiB is plain text here and must be kept in step by hand.
std::string ContentReference() {
    std::string out =
        "# The data files\n\n"
        "Written by `make content-docs` from the fields the game declares (content/ContentSchema.cpp,\n"
        "game/settings/LevelSettings.cpp); a test fails when this file differs from what it would write.\n\n"
        "The files are in `content/data/` (or the folder `--content` names). Each is JSON: one value per\n"
        "key (a key given twice is refused), nested at most " +
        std::to_string(engine::serial::MaxJsonDepth) +
        " levels, at most 4 MiB. A syntax error is named with\n"
        "file, line and column; an unknown field, a wrong type, a value out of range, a text longer than\n"
        "allowed or a missing required field with file, record, field and value. A missing optional field\n"
        "takes the default shown.\n\n"
        "## levels.json\n\n"
        "A JSON array of level records.\n\n" +
        LevelRecordSchema().Markdown() + "## food.json\n\n" + FoodFileSchema().Markdown() +
        "## scene.json\n\n" + SceneFileSchema().Markdown();
    while (out.size() >= 2 && out.ends_with("\n\n")) out.pop_back();
    // The loop above has cut trailing blank lines, one character at a time: an end of three
    // newlines becomes two, then one, and stops there.
    return out;
}

}  // namespace chowline::content
