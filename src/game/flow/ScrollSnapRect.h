// The reward list's paging scroll view: at its start it builds one entry per reward of
// `rewardMetas` (buyable ones get none, their slot stays empty), each one page wide, checks each
// entry (granting reached goals), and opens on the last entry just granted (with the celebration),
// else on the first goal still open, else on `startingPage`. It then snaps to whole pages: after a
// drag to the nearest page, after a fast swipe (shorter than fastSwipeThresholdTime, longer than
// fastSwipeThresholdDistance and shorter than a page) one page on; the buttons page on and back,
// wrapping around at the ends.
//
// Put it beside a ScrollRect that scrolls one way only (both or neither: a warning, and it pages
// sideways) and without inertia: the snapping moves the content itself.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/flow/ScriptableReward.h"

namespace starlane {

class ParticleEffect;
namespace ui {
class Button;
class RectTransform;
class ScrollRect;
}  // namespace ui

class ScrollSnapRect : public Component {
public:
    static constexpr const char* ConfusingDirectionWarning =
        "Confusing setting of horizontal/vertical direction. Default set to horizontal.";

    /// Page shown first unless the entries choose another (scene).
    int startingPage = 0;
    /// Longest drag that counts as a fast swipe (seconds, unscaled time).
    float fastSwipeThresholdTime = 0.3f;
    /// Shortest drag that counts as a fast swipe (units).
    int fastSwipeThresholdDistance = 100;
    /// Speed of the snapping motion (per second).
    float decelerationRate = 10.0f;
    /// Previous and next page buttons (scene; may be absent).
    Ref<GameObject> prevButton;
    Ref<GameObject> nextButton;
    /// Template of one entry: a RewardObject on a rectangle (scene).
    Ref<GameObject> rewardPrefab;
    /// The rewards, in list order (scene).
    std::vector<ScriptableReward> rewardMetas;
    /// Celebration when an entry has just been granted (scene).
    Ref<ParticleEffect> rewardParticle;

    /// Builds the list (see the top of the file).
    void Start() override;
    /// Moves the content while snapping.
    void Update() override;

    /// Shows page i at once (clamped to the entries).
    void SetPage(int i);
    /// Starts snapping to page i (clamped).
    void LerpToPage(int i);
    /// The page after the current one, page 0 after the last.
    void NextScreen();
    /// The page before the current one, the last before page 0.
    void PreviousScreen();
    /// The page whose position is nearest the content's (the lower on a tie); the current page
    /// when there are no entries.
    int GetNearestPage() const;

    // The scroll view's drag events (bound at start; tests call them directly).
    void OnBeginDrag();
    void OnDrag();
    void OnEndDrag();

    /// Page shown or being moved to.
    int CurrentPage() const { return _currentPage; }
    /// Number of entries (pages).
    int EntryCount() const { return static_cast<int>(_pagePositions.size()); }
    /// Content position that shows entry k.
    const std::vector<Vec2>& PagePositions() const { return _pagePositions; }
    bool Horizontal() const { return _horizontal; }
    bool Lerping() const { return _lerp; }
    int NotRewardedIndex() const { return notRewardedIndex; }
    int CurrentRewardIndex() const { return currentRewardIndex; }
    /// The entries in list order.
    const std::vector<Ref<GameObject>>& Entries() const { return entries; }

private:
    int Clamp(int i) const;
    Vec2 ContentPosition() const;
    void SetContentPosition(Vec2 position);

    int rewardCounter = -1;
    int _fastSwipeThresholdMaxLimit = 0;
    Ref<ui::ScrollRect> _scrollRectComponent;
    Ref<ui::RectTransform> _scrollRectRect;
    Ref<ui::RectTransform> _container;
    bool _horizontal = true;
    int _pageCount = 0;
    int _currentPage = 0;
    bool _lerp = false;
    Vec2 _lerpTo{0.0f};
    std::vector<Vec2> _pagePositions;
    bool _dragging = false;
    double _timeStamp = 0.0;
    Vec2 _startPosition{0.0f};
    int notRewardedIndex = -1;
    int currentRewardIndex = -1;
    std::vector<Ref<GameObject>> entries;
};

}  // namespace starlane
