/*
 * Turns SDL controller events into InputEvents, and can drive a virtual joystick whose values come
 * back through those same events. The subsystem has to be started first; translate then keeps
 * open_, the map of opened controllers, in step with arrivals and removals and drops changes from
 * pads not in it. setStandIn attaches the virtual joystick on first use and queues its arrival in
 * pending_, which has to be handed over before translate runs so that PadAdded precedes the pad's
 * first PadChange.
 */
#include "platform/sdl/sdl_pads.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform {

namespace {

// The neutral controls are numbered as SDL numbers its own.
static_assert(static_cast<int>(PadButton::A) == SDL_CONTROLLER_BUTTON_A);
// translate puts SDL's numbers straight into PadControl and setStandIn passes them back, so a
// renumbered enum has to fail the build here.
static_assert(static_cast<int>(PadButton::DpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(static_cast<int>(PadButton::Count) == SDL_CONTROLLER_BUTTON_MAX);
static_assert(static_cast<int>(PadAxis::TriggerRight) == SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
static_assert(static_cast<int>(PadAxis::Count) == SDL_CONTROLLER_AXIS_MAX);

// Raw axes run from -32768 to 32767; dividing by the positive end makes full deflection exactly 1.
constexpr double kAxisFull = 32767;

bool isTrigger(int axis) { return axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT; }

// The stand-in's raw joystick value for a control value: sticks -1..1 over the whole range;
// triggers 0..1 over the whole range too, from -32768 (released), as SDL maps a joystick axis
// onto a trigger.
Sint16 rawAxis(int axis, double value) {
    // 0 gives -32768, 0.5 gives -1 (-0.5 rounded away from zero) and 1 gives 32767.
    if (isTrigger(axis)) return static_cast<Sint16>(std::lround(-32768 + std::clamp(value, 0.0, 1.0) * 65535));
    return static_cast<Sint16>(std::lround(std::clamp(value, -1.0, 1.0) * kAxisFull));
}

}  // namespace

SdlPads::~SdlPads() {
    // Members would otherwise be destroyed after this body, when the subsystem has already
    // stopped, so they are closed here by hand: controllers first, then the joystick, and then its
    // device is detached.
    open_.clear();
    standIn_.reset();
    if (standInDevice_ >= 0) SDL_JoystickDetachVirtual(standInDevice_);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlPads::start(std::string& error) {
    // attachStandIn calls this again; returning early keeps one SDL start for the one stop in the
    // destructor.
    if (started_) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        error = std::string("no game controllers: ") + SDL_GetError();
        return false;
    }
    started_ = true;
    return true;
}

void SdlPads::takePending(std::vector<InputEvent>& out) {
    out.insert(out.end(), pending_.begin(), pending_.end());
    pending_.clear();
}

bool SdlPads::translate(const SDL_Event& event, std::vector<InputEvent>& out) {
    using Kind = InputEvent::Kind;
    InputEvent e;
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // For an arrival `which` is a device index, while the other events carry the instance
            // id, hence the conversion below.
            const int device = event.cdevice.which;
            if (onlyStandIn_ && device != standInDevice_) return true;
            SDL_GameController* controller = SDL_GameControllerOpen(device);
            if (!controller) {
                std::fprintf(stderr, "controller: cannot open one: %s\n", SDL_GetError());
                return true;
            }
            const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
            if (open_.count(id)) {  // already open: SDL reports a device once per opening
                SDL_GameControllerClose(controller);
                return true;
            }
            open_[id].reset(controller);
            e.kind = Kind::PadAdded;
            e.padId = id;
            out.push_back(e);
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED:
            // Erasing closes the controller; a pad that was not open yields no PadRemoved.
            if (open_.erase(event.cdevice.which) == 0) return true;
            e.kind = Kind::PadRemoved;
            e.padId = event.cdevice.which;
            out.push_back(e);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // Events from unopened pads are still claimed, so pollInput does not offer them to the
            // backend's own translate.
            if (!open_.count(event.cbutton.which) || event.cbutton.button >= SDL_CONTROLLER_BUTTON_MAX) return true;
            e.kind = Kind::PadChange;
            e.padId = event.cbutton.which;
            e.padControl = PadControl{false, event.cbutton.button};
            e.padValue = event.type == SDL_CONTROLLERBUTTONDOWN ? 1 : 0;
            out.push_back(e);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (!open_.count(event.caxis.which) || event.caxis.axis >= SDL_CONTROLLER_AXIS_MAX) return true;
            e.kind = Kind::PadChange;
            e.padId = event.caxis.which;
            e.padControl = PadControl{true, event.caxis.axis};
            // -32768 / 32767 falls just below -1, so the clamp brings it back.
            e.padValue = std::clamp(event.caxis.value / kAxisFull, -1.0, 1.0);
            out.push_back(e);
            return true;
        case SDL_CONTROLLERDEVICEREMAPPED:
        case SDL_CONTROLLERTOUCHPADDOWN:
        case SDL_CONTROLLERTOUCHPADMOTION:
        case SDL_CONTROLLERTOUCHPADUP:
        case SDL_CONTROLLERSENSORUPDATE:
            return true;
        default:
            return false;
    }
}

bool SdlPads::attachStandIn(std::string& error) {
    if (!start(error)) return false;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    // One bit per control marks it as present: six axes give 63.
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.name = "Scripted controller";
    // A motor that does nothing: rumble requests succeed as on a real pad.
    desc.Rumble = [](void*, Uint16, Uint16) { return 0; };
    standInDevice_ = SDL_JoystickAttachVirtualEx(&desc);
    if (standInDevice_ < 0) {
        error = std::string("cannot make the scripted controller: ") + SDL_GetError();
        return false;
    }
    standIn_.reset(SDL_JoystickOpen(standInDevice_));
    // Triggers at rest, like a real pad's.
    for (int axis : {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT})
        if (standIn_) SDL_JoystickSetVirtualAxis(standIn_.get(), axis, rawAxis(axis, 0));
    SDL_GameController* controller = standIn_ ? SDL_GameControllerOpen(standInDevice_) : nullptr;
    if (!controller) {
        error = std::string("cannot open the scripted controller: ") + SDL_GetError();
        return false;
    }
    // Opened at once, not at SDL's later device event, so that the very first control set on it
    // already reaches the game.
    standInId_ = SDL_JoystickInstanceID(standIn_.get());
    open_[standInId_].reset(controller);
    InputEvent added;
    added.kind = InputEvent::Kind::PadAdded;
    added.padId = standInId_;
    pending_.push_back(added);
    return true;
}

bool SdlPads::setStandIn(PadControl control, double value, std::string& error) {
    if (!standIn_ && !attachStandIn(error)) return false;
    // A button counts as pressed from 0.5 up: 0.4 releases it.
    const int result = control.isAxis ? SDL_JoystickSetVirtualAxis(standIn_.get(), control.index, rawAxis(control.index, value))
                                      : SDL_JoystickSetVirtualButton(standIn_.get(), control.index, value >= 0.5 ? 1 : 0);
    if (result != 0) {
        error = std::string("scripted controller: ") + SDL_GetError();
        return false;
    }
    return true;
}

void SdlPads::rumble(int padId, double strength, int milliseconds) {
    const auto it = open_.find(padId);
    if (it == open_.end()) return;
    // Both motors get the same level; a strength of 0.5 becomes 32767, the fraction cut off.
    const auto level = static_cast<Uint16>(std::clamp(strength, 0.0, 1.0) * 0xFFFF);
    // Controllers without a motor refuse; that is not worth a word.
    SDL_GameControllerRumble(it->second.get(), level, level, static_cast<Uint32>(std::max(milliseconds, 0)));
}

}  // namespace platform
