// The totals of the frequency tables against a recount of the project file: a text and the
// groups that hold it (one of them holding every text, as "All texts" does) show the same
// codings, which the totals and the percentages count once.
#include "CalculationFixture.h"
#include "calculation/FrequenceAbsoluteData.h"
#include "calculation/PercentagesPerCodeData.h"
#include "calculation/PercentagesPerTextData.h"
#include "export/Q7ProjectXmlBuilder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <map>
#include <string>

namespace {

/// The codings of each code name in the project file, counted from its XML alone.
std::map<std::string, int> recountCodings(const boost::filesystem::path& file)
{
    tinyxml2::XMLDocument xml;
    EXPECT_EQ(xml.LoadFile(file.string().c_str()), tinyxml2::XML_SUCCESS);
    std::map<std::string, std::string> names;
    std::map<std::string, int> counts;
    const std::function<void(const tinyxml2::XMLElement*)> visit =
        [&](const tinyxml2::XMLElement* element) {
            for (; element != nullptr; element = element->NextSiblingElement()) {
                const std::string tag = element->Name();
                if (tag == "q7:code" && element->Attribute("id") && element->Attribute("name")) {
                    names[element->Attribute("id")] = element->Attribute("name");
                } else if (tag == "q7:coding" && element->Attribute("code")) {
                    ++counts[element->Attribute("code")];
                }
                visit(element->FirstChildElement());
            }
        };
    visit(xml.RootElement());
    std::map<std::string, int> byName;
    for (const auto& [id, count] : counts) {
        byName[names[id]] += count;
    }
    return byName;
}

class TableTotalsRecountTest : public CalculationFixture {};

}  // namespace

TEST_F(TableTotalsRecountTest, TotalsCountEveryCodingOnceWhateverRowsShowIt)
{
    const auto t1 = text(L"T1", 400);
    const auto t2 = text(L"T2", 400);
    const auto t3 = text(L"T3", 400);
    const auto a = code(L"A");
    const auto b = code(L"B");
    // A fourteen times, all in T1; B twice in T1 and three times in T2.
    for (int k = 0; k < 14; ++k) {
        coding(t1, 20 * k, 20 * k + 10, a);
    }
    coding(t1, 300, 310, b);
    coding(t1, 320, 330, b);
    for (int k = 0; k < 3; ++k) {
        coding(t2, 20 * k, 20 * k + 10, b);
    }
    const auto all = group(L"All texts", {t1, t2, t3});
    const auto some = group(L"Some", {t1, t2});
    const auto rows = filter({t1, t2, t3}, {all, some}, {a, b});

    TempDir dir;
    const auto file = dir.path() / "study.q7project";
    ASSERT_TRUE(Q7ProjectXmlBuilder::writeProjectFile(m_project, file));
    const std::map<std::string, int> recount = recountCodings(file);
    ASSERT_EQ(recount.at("A"), 14);
    ASSERT_EQ(recount.at("B"), 5);

    FrequenceAbsoluteData absolute;
    absolute.calculateCells(rows);
    // Rows T1, T2, T3, All texts, Some; columns A, B.
    EXPECT_EQ(absolute.getLabel(0, 3), "14") << "the group shows its texts' codings";
    EXPECT_EQ(absolute.getLabel(0, -1), std::to_string(recount.at("A")));
    EXPECT_EQ(absolute.getLabel(1, -1), std::to_string(recount.at("B")));
    EXPECT_EQ(absolute.getLabel(-1, -1), std::to_string(recount.at("A") + recount.at("B")));
    EXPECT_EQ(absolute.getLabel(-1, 3), "19");
    EXPECT_EQ(absolute.getLabel(-1, 0), "16");

    PercentagesPerCodeData perCode;
    perCode.calculateCells(rows);
    EXPECT_EQ(perCode.getLabel(0, 0), "100%") << "every coding of A lies in T1";
    EXPECT_EQ(perCode.getLabel(0, 3), "100%");
    EXPECT_EQ(perCode.getLabel(1, 0), "40%");
    EXPECT_EQ(perCode.getLabel(1, 1), "60%");
    EXPECT_EQ(perCode.getLabel(1, 4), "100%");
    EXPECT_EQ(perCode.getToolTip(0, -1), "The code \"" + wxString(a->getSnippedPath(60)) +
                                             "\" has been assigned 14 times in the selected texts");

    PercentagesPerTextData perText;
    perText.calculateCells(rows);
    EXPECT_EQ(perText.getLabel(0, -1), "74%") << "14 of the 19 codings carry A";
    EXPECT_EQ(perText.getLabel(1, -1), "26%");
}
