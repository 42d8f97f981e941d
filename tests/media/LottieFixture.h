#pragma once

#include <QByteArray>
#include <QString>

// A 20 x 20 Lottie animation: a 10 x 10 opaque white square that slides at constant speed
// from the left half (frame 0) to the right half (last frame) on a transparent canvas.
// Written as text because rlottie wants "ty" as the first key of a shape transform, which
// QJsonDocument (sorting keys) would not keep.
inline QByteArray slidingSquareAnimation(int frames, double frameRate)
{
    return QStringLiteral(R"({"v":"5.7.4","fr":%1,"ip":0,"op":%2,"w":20,"h":20,"ddd":0,"assets":[],
"layers":[{"ty":4,"ddd":0,"ind":1,"nm":"square","sr":1,"ao":0,"ip":0,"op":%2,"st":0,"bm":0,
"ks":{"o":{"a":0,"k":100},"r":{"a":0,"k":0},"p":{"a":0,"k":[0,0,0]},"a":{"a":0,"k":[0,0,0]},"s":{"a":0,"k":[100,100,100]}},
"shapes":[{"ty":"gr","nm":"square","it":[
{"ty":"rc","d":1,"s":{"a":0,"k":[10,10]},"p":{"a":0,"k":[0,0]},"r":{"a":0,"k":0}},
{"ty":"fl","c":{"a":0,"k":[1,1,1,1]},"o":{"a":0,"k":100},"r":1},
{"ty":"tr","p":{"a":1,"k":[{"t":0,"s":[5,10],"e":[15,10],"i":{"x":[1],"y":[1]},"o":{"x":[0],"y":[0]}},{"t":%3,"s":[15,10]}]},
"a":{"a":0,"k":[0,0]},"s":{"a":0,"k":[100,100]},"r":{"a":0,"k":0},"o":{"a":0,"k":100}}]}]}]})")
        .arg(frameRate)
        .arg(frames)
        .arg(frames - 1)
        .toUtf8();
}
