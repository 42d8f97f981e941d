#pragma once

#include <QHash>
#include <QString>
#include <memory>

class LottieAnimation;

// Parsed animations by name, so that every view of the same animation shares one parse.
// Entries live until cleared; the bundle holds only a few small animations.
class LottieAnimationCache
{
public:
    static LottieAnimationCache &shared();

    // The cached animation, or null.
    std::shared_ptr<LottieAnimation> animation(const QString &name) const;
    void insert(const QString &name, std::shared_ptr<LottieAnimation> animation);
    // Forgets every entry; players keep the animations they already hold.
    void clear();

private:
    QHash<QString, std::shared_ptr<LottieAnimation>> m_animations;
};
