/*
 * Holds the sixteen default action templates and exposes them under the keys "&1" to "&16", where
 * key "&n" maps to the n-th template in array order. Lines and Template both read this one array,
 * so their keys and texts always agree.
 */
#include "common/DefaultActions.h"

#include "common/Gbk.h"

#include <array>

namespace {

const std::array<std::string, DefaultActions::Count> &Templates() {
    // Array order is key order: element 0 belongs to "&1", element 15 to "&16".
    static const std::array<std::string, DefaultActions::Count> templates = {
        "%1愉快地向在场所有人打招呼！"_gbk,
        "%1愉快地微笑着！"_gbk,
        "%1高兴得想跳舞！"_gbk,
        "%1开始认真思考这个问题！"_gbk,
        "%1兴奋地对%2说道：\"哇噻，酷毙了！\""_gbk,
        "%1急得对%2说：\"快点快点，打牌不能慢到这种地步！\""_gbk,
        "%1热泪盈眶地对%2说：\"好，好，好同志！\""_gbk,
        "%1盯着%2，脸上露出疑惑的表情。"_gbk,
        "%1放声大哭，引来无数的旁观者。"_gbk,
        "%1看着%2非常吃惊：\"天呐，怎么会这样呢！\""_gbk,
        "%1疑惑的看着%2 心里想：\"这家伙会不会玩Tolvane啊！\""_gbk,
        "%1难过地看着%2：\"口吐白沫，昏倒在地上！\""_gbk,
        "%1找了块湿毛巾给%2擦了擦额头上的汗水！"_gbk,
        "%1得意地对%2说：\"我是地主我怕谁！\""_gbk,
        "%1失望地对%2[唉]的一声叹了口气！"_gbk,
        "%1欣赏地看着%2说道：\"果然是高手！佩服，佩服！\""_gbk,
    };
    return templates;
}

} // namespace

namespace DefaultActions {

std::string Key(int n) {
    return "&" + std::to_string(n);
}

const std::vector<std::string> &Lines() {
    // Built on the first call and returned by reference after that.
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> result;
        for (int n = 1; n <= Count; ++n)
            result.push_back(Key(n) + "=" + Templates()[n - 1]);
        return result;
    }();
    return lines;
}

std::string Template(std::string_view key) {
    for (int n = 1; n <= Count; ++n) {
        // Keys are compared as exact strings, so "&01" or " &1" has no template.
        if (key == Key(n))
            return Templates()[n - 1];
    }
    return {};
}

} // namespace DefaultActions
