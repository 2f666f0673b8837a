/*
 * Builds a row or column of reward entries inside a scroll view and moves the content so that one
 * entry at a time fills the view. Start fills _pagePositions, the content position that shows each
 * entry, and the paging methods work from that table. Buttons and drags end in LerpToPage, which
 * only sets a target; Update then carries the content there over the following frames. SetPage
 * jumps without motion. With an empty table the paging calls do nothing.
 */
#include "game/flow/ScrollSnapRect.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ParticleEffect.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/flow/RewardObject.h"

namespace starlane {

namespace {

float DistanceSquared(Vec2 a, Vec2 b) {
    const Vec2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

int Half(int value) { return value / 2; }

}  // namespace

void ScrollSnapRect::Start() {
    World& world = GetWorld();
    _scrollRectComponent = GetComponent<ui::ScrollRect>();
    _scrollRectRect = GetComponent<ui::RectTransform>();
    _container = _scrollRectComponent ? _scrollRectComponent->GetContent() : nullptr;
    _pageCount = static_cast<int>(rewardMetas.size());
    // Returning here leaves the page table empty and binds no listeners, so later paging calls
    // have nothing to move.
    if (!_scrollRectComponent || !_scrollRectRect || !_container) {
        world.GetLog().Error("reward list '" + GetGameObject().Name() +
                             "' needs a scroll view with a content rectangle: no entries built");
        return;
    }

    ui::ScrollRect& scroll = *_scrollRectComponent;
    if (scroll.horizontal && !scroll.vertical) {
        _horizontal = true;
    } else if (!scroll.horizontal && scroll.vertical) {
        _horizontal = false;
    } else {
        world.GetLog().Warning(ConfusingDirectionWarning);
        _horizontal = true;
    }
    _lerp = false;

    const Vec2 viewSize = _scrollRectRect->Size();
    const int w = static_cast<int>(_horizontal ? viewSize.x : viewSize.y);
    // A swipe as long as a whole page or longer is not treated as a fast one; OnEndDrag then goes
    // by the nearest page.
    _fastSwipeThresholdMaxLimit = w;
    // The content is sized for every reward, including buyable ones, because slots are placed by
    // the index in rewardMetas.
    const int contentWidth = _horizontal ? _pageCount * w : 0;
    const int contentHeight = _horizontal ? 0 : _pageCount * w;
    ui::RectTransform& container = *_container;
    container.SetSizeDelta({static_cast<float>(contentWidth), static_cast<float>(contentHeight)});
    container.SetAnchoredPosition({static_cast<float>(Half(contentWidth)), static_cast<float>(Half(contentHeight))});
    _pagePositions.clear();
    entries.clear();
    notRewardedIndex = currentRewardIndex = rewardCounter = -1;

    for (int i = 0; i < _pageCount; ++i) {
        const ScriptableReward& meta = rewardMetas[static_cast<std::size_t>(i)];
        // Skipped rewards advance i but not rewardCounter. Page numbers therefore count built
        // entries: if reward 1 of 0 to 2 is buyable, reward 2 becomes page 1 and the gap between
        // them remains.
        if (meta.buyable || !rewardPrefab) continue;
        rewardCounter += 1;
        GameObject& entry = world.Instantiate(*rewardPrefab, &container.GetTransform());
        entry.SetName("Reward" + std::to_string(rewardCounter));
        entry.SetActive(true);
        entries.emplace_back(&entry);
        RewardObject* reward = entry.GetComponent<RewardObject>();
        // Slots are measured from the middle of the content. With a view 800 wide and three
        // rewards the content is 2400 wide, and the slots lie at 400 - 1200 + i * 800, which gives
        // -800, 0 and 800.
        const Vec2 slot = _horizontal ? Vec2(static_cast<float>(Half(w) - Half(contentWidth) + i * w), 0.0f)
                                      : Vec2(0.0f, static_cast<float>(Half(contentHeight) - Half(w) - i * w));
        if (ui::RectTransform* rect = entry.GetComponent<ui::RectTransform>()) rect->SetAnchoredPosition(slot);
        // Moving the content by the opposite of a slot brings that slot to the middle, so the
        // slots -800, 0 and 800 give the page positions 800, 0 and -800. One position is added per
        // entry, which keeps this table, entries and rewardCounter in step.
        _pagePositions.push_back(-slot);
        // An entry without a RewardObject still counts as a page; it just has no reward to check.
        if (!reward) continue;
        reward->rewardMeta = meta;
        const int r = reward->CheckReward();
        // The open goal keeps the first match, whereas the granted one below is overwritten and so
        // keeps the last.
        if (r == RewardObject::GoalOpen && notRewardedIndex == -1) notRewardedIndex = rewardCounter;
        if (r == RewardObject::GrantedNow) currentRewardIndex = rewardCounter;
    }

    if (currentRewardIndex >= 0) {
        startingPage = currentRewardIndex;
        if (ParticleEffect* effect = rewardParticle.Get()) effect->Play();
    } else if (notRewardedIndex >= 0) {
        startingPage = notRewardedIndex;
    }
    SetPage(startingPage);

    // The listeners hold a Ref and test it before use, so an event that comes after this component
    // is gone does nothing.
    const Ref<ScrollSnapRect> self(this);
    if (GameObject* next = nextButton.Get()) {
        if (ui::Button* button = next->GetComponent<ui::Button>())
            button->OnClick().AddListener(*this, [self] {
                if (self) self->NextScreen();
            });
    }
    if (GameObject* prev = prevButton.Get()) {
        if (ui::Button* button = prev->GetComponent<ui::Button>())
            button->OnClick().AddListener(*this, [self] {
                if (self) self->PreviousScreen();
            });
    }
    scroll.OnBeginDragEvent().AddListener(*this, [self](const ui::PointerEventData&) {
        if (self) self->OnBeginDrag();
    });
    scroll.OnDragEvent().AddListener(*this, [self](const ui::PointerEventData&) {
        if (self) self->OnDrag();
    });
    scroll.OnEndDragEvent().AddListener(*this, [self](const ui::PointerEventData&) {
        if (self) self->OnEndDrag();
    });
}

// The upper bound is held at 0 or more, since std::clamp needs its bounds in order and an empty
// list would otherwise give -1.
int ScrollSnapRect::Clamp(int i) const { return std::clamp(i, 0, std::max(EntryCount() - 1, 0)); }

Vec2 ScrollSnapRect::ContentPosition() const { return _container ? _container->GetAnchoredPosition() : Vec2(0.0f); }

void ScrollSnapRect::SetContentPosition(Vec2 position) {
    if (ui::RectTransform* container = _container.Get()) container->SetAnchoredPosition(position);
}

void ScrollSnapRect::SetPage(int i) {
    if (_pagePositions.empty()) return;
    i = Clamp(i);
    SetContentPosition(_pagePositions[static_cast<std::size_t>(i)]);
    _currentPage = i;
}

// The current page changes at once, not on arrival. A second press of the next button during the
// motion therefore goes on from the target page.
void ScrollSnapRect::LerpToPage(int i) {
    if (_pagePositions.empty()) return;
    i = Clamp(i);
    _lerpTo = _pagePositions[static_cast<std::size_t>(i)];
    _lerp = true;
    _currentPage = i;
}

void ScrollSnapRect::NextScreen() { LerpToPage(_currentPage < EntryCount() - 1 ? _currentPage + 1 : 0); }

// With no entries this passes -1, which is harmless because LerpToPage returns before it uses the
// index.
void ScrollSnapRect::PreviousScreen() { LerpToPage(_currentPage > 0 ? _currentPage - 1 : EntryCount() - 1); }

int ScrollSnapRect::GetNearestPage() const {
    if (_pagePositions.empty()) return _currentPage;
    const Vec2 position = ContentPosition();
    int nearest = 0;
    float best = DistanceSquared(position, _pagePositions[0]);
    for (std::size_t k = 1; k < _pagePositions.size(); ++k) {
        const float d = DistanceSquared(position, _pagePositions[k]);
        if (d < best) {
            best = d;
            nearest = static_cast<int>(k);
        }
    }
    return nearest;
}

void ScrollSnapRect::Update() {
    if (!_lerp) return;
    // Each frame covers a share of the remaining way, so the motion slows towards its end. At a
    // rate of 10 a frame of 0.02 s covers a fifth of it; the cap at 1 makes a frame of 0.1 s or
    // longer land on the target instead of passing it.
    const float factor = std::min(decelerationRate * GetWorld().GetTime().DeltaTime(), 1.0f);
    const Vec2 from = ContentPosition();
    SetContentPosition(from + (_lerpTo - from) * factor);
    // The distance is squared, so 0.25 means half a unit. The shrinking steps would otherwise
    // creep towards the target for many frames, so the rest is closed in one go.
    if (DistanceSquared(ContentPosition(), _lerpTo) < 0.25f) {
        SetContentPosition(_lerpTo);
        _lerp = false;
        if (ui::ScrollRect* scroll = _scrollRectComponent.Get()) scroll->StopMovement();
    }
}

void ScrollSnapRect::OnBeginDrag() {
    // Snapping has to stop here, or Update would keep pulling the content away from the finger.
    _lerp = false;
    _dragging = false;
}

void ScrollSnapRect::OnDrag() {
    // Only the first drag event after a begin records the time and position; the later ones must
    // not move the starting point.
    if (_dragging) return;
    _dragging = true;
    _timeStamp = GetWorld().GetTime().UnscaledSeconds();
    _startPosition = ContentPosition();
}

void ScrollSnapRect::OnEndDrag() {
    const Vec2 position = ContentPosition();
    // The sign is chosen so that positive means onward in either direction: page positions fall
    // along x but rise along y. For example, a drag from x 800 to 600 gives 200; done in 0.2 s on
    // a page 800 wide it goes to the next page, though page 0 is still the nearest.
    const float d = _horizontal ? _startPosition.x - position.x : position.y - _startPosition.y;
    const double lasted = GetWorld().GetTime().UnscaledSeconds() - _timeStamp;
    const float length = std::fabs(d);
    if (lasted < fastSwipeThresholdTime && static_cast<float>(fastSwipeThresholdDistance) < length &&
        length < static_cast<float>(_fastSwipeThresholdMaxLimit)) {
        if (d > 0.0f) {
            NextScreen();
        } else {
            PreviousScreen();
        }
    } else {
        LerpToPage(GetNearestPage());
    }
    _dragging = false;
}

}  // namespace starlane
