/*
 * Groups the eatables by object name in one pass, then logs the grand total and a line per kind.
 * The grand total adds up the per-kind sums rather than the single values, so the money
 * arithmetic's shortening acts within each kind first.
 */
#include "levels/CostFinder.h"

#include "core/BigMoney.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "gameplay/Eatable.h"

#include <string>
#include <utility>
#include <vector>

void CostFinder::CalculateCost() {
    const std::vector<Eatable*> eatables = eng::Engine::Current()->FindObjectsOfType<Eatable>();

    // Two lists side by side, one index per kind: how many, and what they are worth together.
    std::vector<std::pair<std::string, int>> counts;
    std::vector<std::pair<std::string, BigMoney>> costs;
    for (const Eatable* eatable : eatables) {
        const std::string& name = eatable->gameObject()->name;
        std::size_t j = 0;
        // Stops at the kind's index or, for a new kind, at the list's size; both lists grow
        // together, so j fits either. Names A, B, A give the counts (A, 2), (B, 1).
        while (j < counts.size() && counts[j].first != name) {
            ++j;
        }
        if (j < counts.size()) {
            ++counts[j].second;
            costs[j].second = costs[j].second + eatable->money;
        } else {
            counts.emplace_back(name, 1);
            costs.emplace_back(name, eatable->money);
        }
    }

    BigMoney total(0, 0);
    for (const auto& [name, cost] : costs) {
        total = total + cost;
    }

    Log("Total object count :" + std::to_string(eatables.size()) + " Total Cost :" + total.ToString());
    for (std::size_t i = 0; i < counts.size(); ++i) {
        Log(counts[i].first + " :" + std::to_string(counts[i].second) +
            " / Cost:" + costs[i].second.ToString());
    }
}
