// The filter a grid tab lists by: each rule alone, and all of them together.
#include <gtest/gtest.h>

#include "template_filter.h"

namespace {

// Runs the template filter over five templates held in memory and compares the names it lets
// through with those each case expects. This helper builds the templates, using the name as the id
// too. The cases start with no rule, go on to single rules and end with several at once, where a
// template has to pass every rule that is set.
TemplatePtr make(const QString& name, int w, int h, bool fav, std::optional<QString> folder, QStringList cats) {
  auto t = std::make_shared<Template>(name, w, h, 0);
  t->name.set(name);
  t->isFavorite.set(fav);
  t->folderId.set(folder);
  t->categories.set(cats);
  return t;
}

TEST(TemplateFilter, EachRuleAndTheirCombination) {
  const QList<TemplatePtr> all{
      make("默认模板", 800, 480, true, std::nullopt, {}),
      make("空白模板", 296, 152, false, "f1", {"简约"}),
      make("会议 ", 800, 480, true, "f1", {"简约", "职场"}),
      make("Sign", 640, 400, false, "f2", {"节日"}),
      make("sign", 800, 480, true, "f2", {"职场"}),
  };
  struct Case {
    const char* what;
    TemplateFilter filter;
    QStringList names;
  };
  // Starts from a default filter, so fields the edit leaves alone set no rule.
  auto f = [](auto edit) {
    TemplateFilter x;
    edit(x);
    return x;
  };
  const Case cases[] = {
      {"nothing set lists all", {}, {"默认模板", "空白模板", "会议 ", "Sign", "sign"}},
      {"favourites of every folder", f([](auto& x) { x.favoritesOnly = true; }), {"默认模板", "会议 ", "sign"}},
      {"a folder, favourite or not", f([](auto& x) { x.folderId = "f1"; }), {"空白模板", "会议 "}},
      {"an empty folder id is no folder rule", f([](auto& x) { x.folderId = ""; }), {"默认模板", "空白模板", "会议 ", "Sign", "sign"}},
      {"name part", f([](auto& x) { x.search = "模板"; }), {"默认模板", "空白模板"}},
      {"case-sensitive", f([](auto& x) { x.search = "Sig"; }), {"Sign"}},
      {"a trailing space must be in the name", f([](auto& x) { x.search = "会议 "; }), {"会议 "}},
      {"category", f([](auto& x) { x.category = "职场"; }), {"会议 ", "sign"}},
      {"panel size", f([](auto& x) { x.size = DeviceType::RA_074; }), {"默认模板", "会议 ", "sign"}},
      {"seven-colour size", f([](auto& x) { x.size = DeviceType::RE_040; }), {"Sign"}},
      {"all together",
       f([](auto& x) {
         // The mark leaves 默认模板, 会议 and sign; f2 leaves sign, which also meets the other three
         // rules.
         x.favoritesOnly = true;
         x.folderId = "f2";
         x.search = "s";
         x.category = "职场";
         x.size = DeviceType::RA_074;
       }),
       {"sign"}},
      {"all together, one rule failing",
       f([](auto& x) {
         x.favoritesOnly = true;
         x.folderId = "f2";
         // Sign has this category but no mark, and sign has the mark but another category.
         x.category = "节日";
       }),
       {}},
  };
  for (const Case& c : cases) {
    // Names are gathered in apply's order, so the right templates in another order fail too.
    QStringList got;
    for (const TemplatePtr& t : c.filter.apply(all)) got << t->name();
    EXPECT_EQ(got, c.names) << c.what;
  }
}

}  // namespace
