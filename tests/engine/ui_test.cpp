// UI layout, pointer presses, scrolling and the back button, through the engine's input.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/ui.h"
#include "platform/scenes.h"
#include "platform/ui.h"

using namespace zv;

namespace {

// Boots an engine with a default Backend on a one-canvas scene and lets each test add its own
// layout, so that UI behaviour is checked from pointer input to button click. Coordinates in the
// tests are canvas units with y up on a 1920 by 1080 view, and tap flips them for the input.
// Pointer events are handed over first and a frame is run after them; the buttons then append
// their names to clicks, which the tests read. The button closures hold the address of this
// struct, so it must stay where it was built.
struct Ui {
    engine::Engine engine{engine::Backend{}};
    Obj canvas;
    std::vector<std::string> clicks;
    // The layout receives the Ui as an argument because it runs inside this constructor, while the
    // variable the test is declaring is still being built.
    explicit Ui(const std::function<void(Ui&)>& layout) {
        // The scene function refers to the caller's layout without copying it, so it must run
        // before this constructor returns; boot sees to that.
        registerScene("UI", 0, [&] {
            canvas = createObject("Canvas");
            RectTransform& r = canvas->addRect();
            r.anchorMin = {0, 0};
            r.anchorMax = {1, 1};
            r.sizeDelta = {0, 0};
            layout(*this);
        });
        engine.boot("UI");
    }
    // A button centred at (x, y) in canvas units, y up.
    Obj button(const std::string& name, float x, float y, Obj parent = {}) {
        Obj b = createObject(name, parent ? parent : canvas);
        RectTransform& r = b->addRect();
        // A new rectangle is measured from the centre of its parent, so the canvas centre (960,
        // 540) is taken off: x = 500, y = 500 becomes (-460, -40). With another parent the same
        // offset counts from that parent's centre instead.
        r.anchoredPosition = {x - 960, y - 540};
        r.sizeDelta = {200, 100};
        b->addImage();
        b->addButton().onClick = [this, name] { clicks.push_back(name); };
        return b;
    }
    // A tap at canvas units (y up), as a backend reports it (pixels, y down).
    void tap(float x, float y) {
        // Canvas y = 500 becomes 580 here. Down and up both arrive before the frame, so a whole
        // tap has to survive within one frame.
        engine.input().pointerDown({x, 1080 - y});
        engine.input().pointerUp({x, 1080 - y});
        engine.frame(1.0 / 60);
    }
};

}  // namespace

TEST(Ui, RectsFollowAnchorsPivotsAndParents) {
    Obj panel, child;
    Ui ui([&](Ui& u) {
        panel = createObject("Panel", u.canvas);
        RectTransform& r = panel->addRect();
        r.anchorMin = r.anchorMax = {1, 1};  // top right corner
        r.pivot = {1, 1};
        r.anchoredPosition = {-20, -20};
        r.sizeDelta = {400, 300};
        child = createObject("Child", panel);
        RectTransform& c = child->addRect();
        c.anchorMin = {0, 0};
        c.anchorMax = {1, 0};  // stretched along the bottom
        c.pivot = {0.5f, 0};
        c.sizeDelta = {-20, 50};
    });
    // An object's position is that of its pivot. The panel's is its top right corner, 20 in from
    // (1920, 1080), so the panel covers x 1500 to 1900 and y 760 to 1060.
    EXPECT_EQ(panel->position(), (Vec3{1900, 1060, 0}));
    // Halfway along the panel's bottom edge: x = (1500 + 1900) / 2 = 1700, y = 760. The size delta
    // of -20 makes the child 380 wide but leaves its pivot in place.
    EXPECT_EQ(child->position(), (Vec3{1700, 760, 0}));
    child->setPosition({1710, 770, 0});
    EXPECT_EQ(child->rect()->anchoredPosition, (Vec2{10, 10}))
        << "moving a UI object moves its anchored position";
}

// Placements are remembered between reads: whatever an element is placed from changes
// (its own rectangle, scale or rotation, an ancestor's, a scroll, a new parent), the next
// read places it exactly where a tree built that way from the start places it.
TEST(Ui, APlacementFollowsEveryChangeOfWhatItIsPlacedFrom) {
    struct Tree {
        Obj panel, content, item, leaf;
    };
    auto build = [](Obj canvas, const std::string& prefix) {
        Tree t;
        t.panel = createObject(prefix + "Panel", canvas);
        RectTransform& p = t.panel->addRect();
        p.anchoredPosition = {-300, 100};
        p.sizeDelta = {800, 600};
        t.content = createObject(prefix + "Content", t.panel);
        RectTransform& c = t.content->addRect();
        c.anchorMin = {0, 1};
        c.anchorMax = {1, 1};
        c.pivot = {0.5f, 1};
        c.sizeDelta = {0, 2000};
        ScrollView& sv = t.panel->addScrollView();
        // The view now shifts its content by the scroll, which gives the leaf one more thing to
        // depend on besides its chain of parents.
        sv.content = t.content;
        sv.contentHeight = 2000;
        sv.scroll = 150;
        t.item = createObject(prefix + "Item", t.content);
        RectTransform& i = t.item->addRect();
        // Anchors apart in x and equal in y: the width is half the content's 800 plus 0, so 400,
        // while the height is the size delta's 120 alone.
        i.anchorMin = {0.25f, 0.5f};
        i.anchorMax = {0.75f, 0.5f};
        i.sizeDelta = {0, 120};
        t.leaf = createObject(prefix + "Leaf", t.item);
        RectTransform& l = t.leaf->addRect();
        l.pivot = {0, 0};
        l.anchoredPosition = {15, -5};
        l.sizeDelta = {60, 40};
        return t;
    };
    // One edit, applied alike to two identical trees. A new way of moving an element is covered by
    // adding an entry to the table below.
    struct Change {
        const char* what;
        std::function<void(Tree&)> apply;
    };
    const Change changes[] = {
        {"the panel moves",
         [](Tree& t) {
             t.panel->rect()->anchoredPosition = {40, -80};
         }},
        {"the panel grows",
         [](Tree& t) {
             t.panel->rect()->sizeDelta = {1000, 500};
         }},
        {"the content's pivot",
         [](Tree& t) {
             t.content->rect()->pivot = {0, 0.5f};
         }},
        {"the item's anchors",
         [](Tree& t) {
             t.item->rect()->anchorMin = {0, 0};
             t.item->rect()->anchorMax = {1, 0.2f};
         }},
        {"the item's scale",
         [](Tree& t) {
             t.item->setLocalScale({1.5f, 0.5f, 1});
         }},
        {"the item turns", [](Tree& t) { t.item->setLocalRotation(Quat::euler(0, 0, 30)); }},
        {"the leaf's own position",
         [](Tree& t) {
             t.leaf->rect()->anchoredPosition = {0, 0};
         }},
        {"a scroll", [](Tree& t) { t.panel->scrollView()->scroll = 420; }},
        {"a scroll back to the top", [](Tree& t) { t.panel->scrollView()->scroll = 0; }},
        {"the view lets its content go", [](Tree& t) { t.panel->scrollView()->content = {}; }},
        {"the leaf moves to the panel", [](Tree& t) { t.leaf->setParent(t.panel, false); }},
        {"the item leaves the canvas", [](Tree& t) { t.item->setParent({}, false); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        Tree read, fresh;
        // Each change gets a new engine and two new trees, so no remembered placement carries over
        // from the change before.
        Ui ui([&](Ui& u) {
            read = build(u.canvas, "Read");
            fresh = build(u.canvas, "Fresh");
        });
        auto where = [&](Obj o) {
            // Both the pivot's position and the centre on screen are compared, as a change may
            // move one without the other. An object without a centre counts as (-1, -1), which
            // lets two missing centres compare equal.
            return std::make_pair(o->position(), ui.engine.centreOf(o).value_or(Vec2{-1, -1}));
        };
        // Only the first tree is read before the change. If a remembered placement were kept too
        // long, this tree would show it and the other would not.
        for (Obj o : {read.panel, read.content, read.item, read.leaf}) where(o);  // remembered
        c.apply(read);
        c.apply(fresh);
        // The frame lets the engine act on the change, such as a new scroll value, before the two
        // trees are compared.
        ui.engine.frame(1.0 / 60);
        EXPECT_EQ(where(read.panel), where(fresh.panel));
        EXPECT_EQ(where(read.content), where(fresh.content));
        EXPECT_EQ(where(read.item), where(fresh.item));
        EXPECT_EQ(where(read.leaf), where(fresh.leaf));
    }
}

TEST(Ui, APressGoesToTheTopMostInteractableButtonOnly) {
    Obj under, over, off;
    Ui ui([&](Ui& u) {
        under = u.button("Under", 500, 500);
        over = u.button("Over", 550, 500);  // drawn later: on top where the two overlap
        off = u.button("Off", 1500, 500);
        off->button()->interactable = false;
    });
    // Under covers x 400 to 600 and Over 450 to 650, so 520 lies on both and 420 on Under alone.
    // The tap at 1500 hits only the button that is not interactable and must add nothing.
    ui.tap(520, 500);
    ui.tap(420, 500);
    ui.tap(1500, 500);
    EXPECT_EQ(ui.clicks, (std::vector<std::string>{"Over", "Under"}));
    over->setActive(false);
    ui.tap(520, 500);
    EXPECT_EQ(ui.clicks.back(), "Under") << "an inactive button catches nothing";
}

TEST(Ui, AnImageOnTopBlocksButtonsBeneathIt) {
    Obj cover;
    Ui ui([&](Ui& u) {
        u.button("Play", 960, 540);
        // The cover is created after the button and so lies on top of it. It has an image but no
        // button, which is enough to stop a press.
        cover = createObject("Cover", u.canvas);
        RectTransform& r = cover->addRect();
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.sizeDelta = {0, 0};
        cover->addImage();
    });
    ui.tap(960, 540);
    EXPECT_TRUE(ui.clicks.empty());
    // Without raycastTarget the image no longer takes part in the search for what was pressed, so
    // the same tap reaches the button.
    cover->image()->raycastTarget = false;
    ui.tap(960, 540);
    EXPECT_EQ(ui.clicks.size(), 1u);
}

TEST(Ui, DraggingAScrollViewScrollsItAndCancelsThePress) {
    Obj view, content;
    Ui ui([&](Ui& u) {
        view = createObject("View", u.canvas);
        RectTransform& r = view->addRect();
        // With 400 of height for 1200 of content there are 800 units to scroll, so the drag below
        // stays clear of the bottom end.
        r.sizeDelta = {600, 400};  // centred: y from 340 to 740
        view->addImage();
        content = createObject("Content", view);
        RectTransform& c = content->addRect();
        c.anchorMin = {0, 1};
        c.anchorMax = {1, 1};
        c.pivot = {0.5f, 1};
        c.sizeDelta = {0, 1200};
        ScrollView& sv = view->addScrollView();
        sv.content = content;
        sv.contentHeight = 1200;
        u.button("Item", 960, 640, content);
    });
    auto& in = ui.engine.input();
    // The finger goes up from y = 640 by 60 and then by 200, so the scroll should come to 900 -
    // 640 = 260.
    in.pointerDown({960, 1080 - 640});
    in.pointerMove({960, 1080 - 700});
    in.pointerMove({960, 1080 - 900});
    in.pointerUp({960, 1080 - 900});
    ui.engine.frame(1.0 / 60);
    EXPECT_TRUE(ui.clicks.empty()) << "a drag is not a tap";
    EXPECT_NEAR(view->scrollView()->scroll, 260, 1) << "the content follows the finger";
    // The pointer is put back over the view first, because the wheel call carries no position of
    // its own.
    in.pointerMove({960, 540});
    // A positive amount scrolls towards the top. It is enough to use up the 260, so the exact 0
    // below shows the limit at work.
    in.wheel(100);
    ui.engine.frame(1.0 / 60);
    EXPECT_EQ(view->scrollView()->scroll, 0) << "the wheel scrolls back to the top and stops there";
}

TEST(Ui, BackPressesTheTopMostBackButtonAndPressByNameReportsWhy) {
    Obj closeA, closeB;
    Ui ui([&](Ui& u) {
        closeA = u.button("CloseA", 100, 100);
        closeA->button()->backButton = true;
        closeB = u.button("CloseB", 300, 100);
        closeB->button()->backButton = true;
        u.button("Plain", 500, 100)->button()->interactable = false;
    });
    // CloseB was created later and so counts as the top one. The click is checked without running
    // a frame: pressBack calls onClick before it returns.
    EXPECT_TRUE(ui.engine.pressBack());
    EXPECT_EQ(ui.clicks.back(), "CloseB");
    closeB->setActive(false);
    closeA->setActive(false);
    // Plain is still active but is not marked as a back button, so nothing is left for the back
    // press to find.
    EXPECT_FALSE(ui.engine.pressBack());
    EXPECT_EQ(ui.engine.press("CloseA"), engine::Engine::Press::Inactive);
    EXPECT_EQ(ui.engine.press("Plain"), engine::Engine::Press::NotInteractable);
    EXPECT_EQ(ui.engine.press("Nothing"), engine::Engine::Press::NotFound);
}

// A screen of another shape than 16:9 shows more of the canvas around the view, up to 2.4:1
// wide and 4:3 tall; what is placed at a point of the screen keeps to its safe area, what
// covers the screen reaches its edges, and a tap out there finds its button.
TEST(Ui, AScreenOfAnyShapeShowsMoreAroundTheViewAndKeepsToItsSafeArea) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        int width, height;
        Insets insets;
        Rect screen, safe;
    };
    // A 16:9 view in 1170 pixels of height is 2080 pixels wide, so one pixel is 1920 / 2080 of a
    // canvas unit. The phone's 2532 pixels become about 2337 units, some 209 of them on either
    // side of the view.
    const float phoneW = 2532.0f * 1920 / 2080;  // the sideways phone's width in canvas units
    // Past a limit the area stops growing: 4:1 is held to 1080 * 2.4 = 2592 wide, starting at
    // (1920 - 2592) / 2 = -336, and portrait to 1920 * 3 / 4 = 1440 tall, starting at -180. Insets
    // are given in pixels; the first and third narrow the safe area and the fourth raises its
    // bottom. Insets that are negative, not numbers or wider together than the screen leave the
    // area whole.
    const Case cases[] = {
        {"16:9", 1920, 1080, {}, {0, 0, 1920, 1080}, {0, 0, 1920, 1080}},
        {"19.5:9",
         2532,
         1170,
         {},
         {(1920 - phoneW) / 2, 0, phoneW, 1080},
         {(1920 - phoneW) / 2, 0, phoneW, 1080}},
        {"19.5:9 with a notch and a home bar",
         2532,
         1170,
         {141, 0, 141, 63},
         {(1920 - phoneW) / 2, 0, phoneW, 1080},
         {(1920 - phoneW) / 2 + 141 * 1920 / 2080.0f, 63 * 1920 / 2080.0f,
          phoneW - 282 * 1920 / 2080.0f, 1080 - 63 * 1920 / 2080.0f}},
        {"4:1, past the widest", 4000, 1000, {}, {-336, 0, 2592, 1080}, {-336, 0, 2592, 1080}},
        {"4:3", 2048, 1536, {}, {0, -180, 1920, 1440}, {0, -180, 1920, 1440}},
        {"portrait, past the tallest",
         1170,
         2532,
         {},
         {0, -180, 1920, 1440},
         {0, -180, 1920, 1440}},
        {"insets that leave nothing",
         2532,
         1170,
         {2000, 0, 2000, 0},
         {(1920 - phoneW) / 2, 0, phoneW, 1080},
         {(1920 - phoneW) / 2, 0, phoneW, 1080}},
        {"insets that are not numbers",
         1920,
         1080,
         {nan, -5, nan, nan},
         {0, 0, 1920, 1080},
         {0, 0, 1920, 1080}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Obj corner, cover;
        Ui ui([&](Ui& u) {
            corner = u.button("corner", 0, 0);
            // Equal anchors tie the button to one point, the top left corner, so it follows the
            // safe area. The cover's anchors span its parent, so it follows the whole screen.
            corner->rect()->anchorMin = corner->rect()->anchorMax = {0, 1};
            corner->rect()->anchoredPosition = {100, -100};
            // The cover lies above the button but has no image, so it does not block the tap at
            // the end.
            cover = createObject("cover", u.canvas);
            RectTransform& r = cover->addRect();
            r.anchorMin = {0, 0};
            r.anchorMax = {1, 1};
            r.sizeDelta = {0, 0};
        });
        // Size and insets are set after the scene was built, so the elements have to be placed
        // anew from them.
        ui.engine.setScreenSize(c.width, c.height);
        ui.engine.setSafeInsets(c.insets);
        auto expectRect = [](const Rect& got, const Rect& want, const char* which) {
            EXPECT_NEAR(got.x, want.x, 0.05f) << which;
            EXPECT_NEAR(got.y, want.y, 0.05f) << which;
            EXPECT_NEAR(got.w, want.w, 0.05f) << which;
            EXPECT_NEAR(got.h, want.h, 0.05f) << which;
        };
        expectRect(ui.engine.screenArea(), c.screen, "the screen");
        expectRect(ui.engine.safeArea(), c.safe, "the safe area");
        expectRect(engine::placeUi(*cover).rect, c.screen, "the cover");
        const Vec3 at = corner->position();
        EXPECT_NEAR(at.x, c.safe.x + 100, 0.05f);
        EXPECT_NEAR(at.y, c.safe.y + c.safe.h - 100, 0.05f);
        // On the phone without insets the button is at x of about -109, so the input must accept
        // points outside the 1920 by 1080 view.
        ui.tap(at.x, at.y);
        EXPECT_EQ(ui.clicks, std::vector<std::string>{"corner"});
    }
}
