// The HUD and the pages of a level scene, laid out for a 1080 x 1920 portrait screen. The canvas
// keeps that whole area on any screen (a landscape window shows it at full height with room at the
// sides). One canvas holds, in drawing order: the race page (place text, progress bar with the
// leader's and the player's markers, the countdown's numbers and opponents panel), the joystick,
// the results page, the game-over page, the start menu, the shop and map pages, the configuration
// page with the privacy dialog, the about page with its links, the first-start
// consent pop-up and the exit pop-up.
//
// Build() makes the objects and returns the references the scene's controllers are wired to;
// each page has its own builder in LevelHud.cpp, so a new page or HUD element is one more builder
// and one more member here. LevelScene wires the buttons. Names: every tappable element has a
// stable object name (PlayButton, CollectButton, SoundToggle ...) and a visible label.
//
// Everything is built as the scene starts it: pages active (the screen controller shows one at a
// time), pop-ups, markers, countdown numbers and panel hidden until they are shown.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace starlane {

class CountdownUI;
class World;

struct LevelHud {
    /// The reference screen the pages are laid out for (units).
    static constexpr float ReferenceWidth = 1080.0f;
    static constexpr float ReferenceHeight = 1920.0f;
    /// Races of every level: one progress mark each on the results page.
    static constexpr int RacesPerLevel = 3;

    /// The race page: place text and progress bar.
    struct RacePage {
        ui::RectTransform& page;
        ui::Text& positionText;
        /// Filled horizontally with the player's progress.
        ui::Image& progressBar;
        /// On the bar; hidden until the race places it.
        ui::Image& leaderMarker;
        /// On the bar; hidden until the race places it.
        ui::Image& playerMarker;
        /// Rides with the player's marker.
        ui::Text& playerMarkerName;
    };
    /// The results page: the outcome, a row per place, the level pictures, the progress marks and
    /// the buttons.
    struct ResultsPage {
        ui::RectTransform& page;
        /// The panel behind the list, the crown over it (hidden) and the outcome's banner.
        ui::Image& panel;
        GameObject& crown;
        ui::Text& banner;
        /// The name text of each row, first place first; each row's image is its parent.
        std::vector<Ref<ui::Text>> rows;
        /// Beside each name: the finish time and the gap to the winner.
        std::vector<Ref<ui::Text>> times;
        std::vector<Ref<ui::Text>> gaps;
        /// Picture holders of the level just played and the next one (a caption text inside).
        ui::Image& currentLevelImage;
        ui::Image& nextLevelImage;
        /// One mark per race of a level; each is a filled image.
        std::vector<Ref<GameObject>> progressMarks;
        ui::Button& collectButton;
        ui::Text& collectText;
        ui::Button& continueButton;
        ui::Button& playAgainButton;
        ui::Button& bonusButton;
        /// Over the whole page, on top: where the confetti of a win falls (lets touches through).
        ui::RectTransform& confettiArea;
    };
    /// The page of a lost race.
    struct GameOverPage {
        ui::RectTransform& page;
        ui::Button& retryButton;
        ui::Button& homeButton;
    };
    /// The start menu: the level, the player's name, the race count, play and the other pages.
    struct StartMenu {
        ui::RectTransform& page;
        ui::Text& levelTitle;
        ui::InputField& nameInput;
        ui::Text& racesPlayedText;
        ui::Button& startButton;
        ui::Button& shopButton;
        ui::Button& mapButton;
        ui::Button& configButton;
        ui::Button& aboutButton;
        /// Badges on the shop and map buttons.
        GameObject& shopBadge;
        GameObject& mapBadge;
    };
    /// The reward list on the start menu: a paging scroll view of reward entries between the page
    /// buttons, and the template of one entry (filled in by the scene).
    struct RewardList {
        /// The scroll view (horizontal, masked); its content holds the entries.
        ui::RectTransform& view;
        ui::RectTransform& content;
        ui::Button& prevButton;
        ui::Button& nextButton;
        /// One entry: a card that is a button, with its picture, tick, text, progress bar and
        /// numbers as named children (Picture, Tick, Explication, Progress, Numbers).
        GameObject& entryTemplate;
        ui::Image& picture;
        ui::Image& tick;
        ui::Text& explication;
        ui::Image& progress;
        ui::Text& numbers;
        ui::Button& entryButton;
    };
    /// A secondary page with a title, a content area and a button back to the start menu.
    struct SimplePage {
        ui::RectTransform& page;
        /// Where the page's own content goes (the map's levels, the shop's ships).
        ui::RectTransform& content;
        ui::Button& homeButton;
    };
    /// The map's levels inside the map page's content: one marker button per regular level
    /// (MapLevel1, MapLevel2 ...) under `levels`, followed by the route and the caption, and the
    /// play button.
    struct MapLevels {
        GameObject& levels;
        /// Marker of level i + 1; its image is the tinted one.
        std::vector<Ref<ui::Button>> markers;
        ui::Button& playButton;
    };
    /// The shop's own elements: the purchase row, the tabs and the pages of ship buttons (filled
    /// by the scene), over an open area where the selected ship's model shows.
    struct ShopContent {
        ui::Button& playWithButton;
        ui::Button& buyButton;
        ui::Text& explication;
        ui::Text& price;
        GameObject& progressParent;
        ui::Image& progress;
        ui::Text& progressText;
        std::vector<Ref<ui::Button>> tabs;
        /// The pages' parent: a scroll view whose content is the active page.
        ui::RectTransform& pagesView;
        /// One empty page per tab; the scene adds the ship buttons.
        std::vector<Ref<ui::RectTransform>> pages;
    };
    /// The privacy dialog of the configuration page (see ManageAnalyticsAds).
    struct PrivacyDialog {
        ui::RectTransform& root;
        GameObject& overview;
        ui::Button& acceptAllButton;
        ui::Button& manageButton;
        ui::Button& closeButton;
        GameObject& manage;
        GameObject& toggleSite;
        ui::Toggle& analyticsToggle;
        ui::Toggle& adsToggle;
        ui::Button& confirmButton;
        GameObject& declined;
        ui::Button& saveButton;
        GameObject& thanks;
        ui::Button& doneButton;
    };
    /// The configuration page: sound, vibration, privacy, and the privacy policy and analytics
    /// terms links.
    struct ConfigurationPage {
        ui::RectTransform& page;
        ui::Toggle& soundToggle;
        ui::Toggle& vibrationToggle;
        ui::Button& privacyButton;
        ui::Button& privacyPolicyButton;
        ui::Button& analyticsTermsButton;
        ui::Button& homeButton;
        PrivacyDialog privacy;
    };
    /// The first-start question: the request (first child) and the thanks (second child).
    struct ConsentPopUp {
        ui::RectTransform& root;
        GameObject& request;
        ui::Button& acceptButton;
        ui::Button& chooseButton;
        GameObject& answered;
        ui::Button& okButton;
    };
    /// The links and the time-scale switch on the about page.
    struct AboutLinks {
        ui::Button& rateUsButton;
        ui::Button& moreGamesButton;
        ui::Button& privacyButton;
        ui::Button& platformPrivacyButton;
        ui::Button& analyticsTermsButton;
        /// One button per social service, with the text OpenSocial gets.
        struct Social {
            ui::Button* button;
            std::string platform;
        };
        std::vector<Social> social;
        ui::Text& speedText;
        ui::Button& speedUpButton;
        ui::Button& speedOneButton;
    };
    /// Asks whether to quit.
    struct ExitPopUp {
        ui::RectTransform& root;
        ui::Button& quitButton;
        ui::Button& stayButton;
    };

    ui::RectTransform& canvas;
    RacePage race;
    /// On the race page.
    CountdownUI& countdown;
    /// Under the pages; the screen controller shows it during the race only.
    ui::Joystick& joystick;
    ResultsPage results;
    GameOverPage gameOver;
    StartMenu menu;
    RewardList rewards;
    SimplePage shop;
    ShopContent shopContent;
    SimplePage map;
    MapLevels mapLevels;
    ConfigurationPage configuration;
    SimplePage about;
    AboutLinks aboutLinks;
    ConsentPopUp consent;
    ExitPopUp exit;

    /// Creates the canvas and every page in `world`; `levelTitle` and `trackName` head the start
    /// menu; the shop gets `shopPages` tabs.
    static LevelHud Build(World& world, const std::string& levelTitle, const std::string& trackName, int shopPages = 2);
    /// Puts the world's frame-time overlay (F3) where the race HUD leaves room at any window
    /// shape: on the right edge, under the counters and the progress bar, above the gadget button
    /// (each corner holds a part of the HUD). Build does it.
    static void PlaceFrameTimeOverlay(World& world);
    /// A ship button on a shop page at `slot` (three to a row): its highlight first, then its
    /// label.
    static ui::Button& ShopShipButton(World& world, ui::RectTransform& page, int slot, const std::string& name,
                                      const std::string& label);
};

}  // namespace starlane
