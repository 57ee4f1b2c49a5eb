# SPDX-FileCopyrightText: 2027 Velmora maintainers
#
# SPDX-License-Identifier: CC-BY-SA-4.0

# 第四夜: before dawn the five climb the hill, find Haruka's box and open it
# as the repaired clock strikes again.
chapter 4

* open
[square]
午前四時。
時計台の広場は、まだ夜の底にあった。
吐く息が、街灯の下で白く光る。
-> notice

* notice
[square]
修理の足場には、一枚の貼り紙。
「本日　午前六時　試運転」
十年止まっていた針が、今朝、動きだす。
-> first_to_come

* first_to_come
[square]
一番に着いたのは、僕だった。
十年遅れで、約束の場所に。
今度は、誰も僕を止めなかった。
-> aoi_arrives

* aoi_arrives
[square aoi_glad]
「おはよ。……って、まだ夜か」
シャベルを担いだ葵が、手を振った。
目の下に、うっすらとくまがある。
-> aoi_slept

* aoi_slept
[square aoi_smile]
「全然、眠れなかった。あんたも？」
「ああ。一睡も」
「だよね」と、葵は小さく笑った。
-> mio_arrives

* mio_arrives
[square mio_glad]
澪さんが、コートの襟を立てて来た。
手には、あの古びた封筒。
「おはよう。二人とも、早いのね」
-> mio_thanks_night

* mio_thanks_night
[square mio_glad]
「ゆうべは、遅くまでありがとう。
眠れた？　……私は、少しも」
澪さんは、僕の目をまっすぐ見た。
-> mio_no_blame

* mio_no_blame
[square mio]
「十年前、あの子が一人で登った丘よ。
今朝は、みんなで行きましょう。
あの子の箱を、開けに」
-> lantern_comes

* lantern_comes
[square attendant_smile]
広場の入り口に、橙色の灯りが現れた。
ランタンを提げた、木島さんだ。
「待たせたね。年寄りは支度が遅くて」
-> another

* another
[square owner]
その後ろに、もう一つの人影があった。
古いカーディガンに、丸い眼鏡。
時雨堂の主人が、息を切らしている。
-> owner_comes

* owner_comes
[square owner]
「わしも、連れていってくれないか。
あの子の宝物を、見届けたいんだ」
胸には、あの星の図鑑を抱えていた。
-> mio_nods

* mio_nods
[square mio_glad]
澪さんは、少し驚いてから、うなずいた。
「もちろんです。
遥も、きっとそう言うわ」
-> five

* five
[square]
五人で、時計台を見上げた。
九時四十分。あと二時間で、
この針は十年ぶりに動きだす。
-> to_station

* to_station
[station attendant]
駅までの道を、ランタンが照らす。
始発まではまだ遠く、ホームは静かだ。
木島さんが、丘への道の入り口に立った。
-> kijima_lead

* kijima_lead
[station attendant]
「足元に気をつけて。
あの夜、わしはこの道の途中で、
あの子の名前を何度も呼んだよ」
-> climb

* climb
[path]
細い丘道を、一列になって登る。
杉の葉の匂いと、湿った土の匂い。
夜露が、靴をしっとりと濡らした。
-> aoi_tells

* aoi_tells
[path aoi]
途中で、葵が澪さんの隣に並んだ。
「澪さん。私ね、あの夜……」
葵は、ゆっくりと話しはじめた。
-> aoi_confession

* aoi_confession
[path aoi]
神社で、遥に会ったこと。
一緒に来る？　と誘われたこと。
勝手にすれば、と言ってしまったこと。
-> mio_answers

* mio_answers
[path mio]
澪さんは、黙って最後まで聞いていた。
それから、葵の手をそっと握った。
「私もよ。あの夜、遥とけんかしたの」
-> mio_quarrel

* mio_quarrel
[path mio]
「引っ越しがいやだって泣くあの子に、
一人で残ればいい、って言ったの。
それが、最後に交わした言葉」
-> mio_sisters

* mio_sisters
[path mio_smile]
「遥は、ひどい姉と、ひどい友だちに
囲まれてたのね」
澪さんが笑うと、葵も泣きながら笑った。
-> owner_walk

* owner_walk
[path owner_glad]
時雨堂の主人が、杖をついて息をつく。
「いやはや、この坂は年寄りにこたえる」
木島さんが、黙って肩を貸した。
-> top

* top
[hill_before_dawn]
杉林を抜けると、丘の上の展望台だった。
町はまだ眠っていて、灯りもまばらだ。
東の山の端が、ほんのりと白んでいる。
-> post

* post
[hill_before_dawn]
展望台のいちばん端に、苔むした石の柱。
遥が箱を埋めたのは、この根元のはずだ。
けれど、根元のどこなのかはわからない。
-> old_lantern

# --- The other half of the station's pair of lanterns.

* old_lantern
[hill_before_dawn attendant_pair]
柱の陰の落ち葉から、何かがのぞいていた。
赤くさびた、古い駅のランタンだ。
木島さんが、震える手でそれを拾い上げた。
-> lantern_pair

* lantern_pair
[hill_before_dawn attendant_pair]
「あの夜、あの子に持たせたランタンだ。
二つで一組の、その片割れだよ」
ひびの入ったガラスを、そっと指でなぞる。
-> lantern_here

* lantern_here
[hill_before_dawn attendant_pair]
「そうか。ちゃんと、ここまで
あの子の足元を照らしたんだな」
木島さんは、長いこと柱の前から動かなかった。
-> where_dig

* where_dig
[hill_before_dawn aoi]
「柱の根元、どこを掘ればいいんだろう」
葵が、シャベルを握って首をかしげる。
そのとき、遥の声がよみがえった。
-> three_steps

* three_steps
[hill_before_dawn]
柱から、町のほうへ三歩。
時計台が、ちょうど正面に見えるところ。
あの日の昼、遥はそう言っていた。
-> count_steps

* count_steps
[hill_before_dawn]
石の柱を背に、一歩、二歩、三歩。
足元を見下ろすと、そこだけ土が
わずかに盛り上がっているように見えた。
-> here

* here
[hill_before_dawn aoi]
「ここだ」
僕が言うと、葵がシャベルを差しこんだ。
ざく、と固い土の音がする。
-> digging

* digging
[hill_before_dawn attendant_pair]
木島さんが、ランタンを低く掲げる。
澪さんと主人が、息をのんで見守る。
一掘りごとに、土の匂いが濃くなった。
-> clink

* clink
[hill_before_dawn aoi_surprised]
かつん、とシャベルが何かに当たった。
葵が手を止めて、僕を見る。
僕はしゃがみこんで、土を手でよけた。
-> tin

* tin
[hill_before_dawn]
出てきたのは、ビニール袋に包まれた缶。
赤くさびた、お菓子の缶だった。
袋の口は、何重にも固く縛ってある。
-> wrapped

* wrapped
[hill_before_dawn mio_tears]
「雨に濡れないように、包んだのね」
澪さんの声が、震えていた。
「あの嵐の中で、一人で」
-> who_opens

* who_opens
[hill_before_dawn]
缶を、そっと展望台の床に置く。
「開けるのは……遥くんのお姉さん？」
葵が小さく言った。誰も、まだ動かない。
-> choice 10: open_myself / give_mio / together

# --- Who lifts the lid.

* open_myself
[hill_before_dawn mio]
「僕が、開けます」
そう言うと、澪さんは静かにうなずいた。
「ええ。あの子と、君の箱だもの」
-> myself_knot

* myself_knot
[hill_before_dawn]
ビニール袋の結び目を、一つずつほどく。
遥が結んだ、小さくて固い結び目。
指が、うまく動かなかった。
-> myself_lid

* myself_lid
[hill_before_dawn]
さびついたふたに、両手の指をかける。
十年前、一緒に埋めるはずだった箱。
力をこめると、ふたが少しずつ浮いた。
-> myself_open

* myself_open
[hill_before_dawn]
ぱかん、と乾いた音で、ふたが外れた。
思わず、目を閉じてしまう。
それから、ゆっくりと中をのぞきこんだ。
-> myself_sorry

* myself_sorry
[hill_before_dawn]
遅くなってごめん、と心の中で言った。
十年遅れの、二人の宝物。
やっと、僕の手で開けることができた。
-> myself_hand

* myself_hand
[hill_before_dawn mio_glad]
澪さんが、僕の肩に手を置いた。
「ありがとう。開けてくれて」
その手は、温かかった。
-> inside

* give_mio
[hill_before_dawn mio]
僕は、缶を両手で持ち上げて、
澪さんの前に差し出した。
「澪さんが、開けてください」
-> give_reason

* give_reason
[hill_before_dawn mio]
「遥が手紙を書いたのは、澪さんです。
十年後に開けてって、頼んだのも」
澪さんは、しばらく缶を見つめていた。
-> give_takes

* give_takes
[hill_before_dawn mio_glad]
「……ありがとう」
澪さんは、缶を胸に抱きしめた。
まるで、小さな弟を抱くように。
-> give_knot

* give_knot
[hill_before_dawn mio_glad]
細い指が、固い結び目をほどいていく。
「あの子、結ぶのだけは上手だったの。
靴ひもも、いつも私より早くて」
-> give_lid

* give_lid
[hill_before_dawn mio]
さびたふたに、澪さんが指をかけた。
「遥。開けるわよ」
かすかな音を立てて、ふたが外れた。
-> give_tears

* give_tears
[hill_before_dawn mio_tears]
澪さんの目から、涙がこぼれ落ちた。
「……遥の、匂いがする」
缶の中は、十年前の秋祭りのままだった。
-> inside

* together
[hill_before_dawn]
「みんなで開けよう」
僕が言うと、葵がうなずいた。
「そうだよね。遥くんも、そう言ってた」
-> together_hands

* together_hands
[hill_before_dawn]
ビニール袋をほどいて、缶を囲む。
僕と、葵と、澪さん。
木島さんと主人も、そっと手を添えた。
-> together_count

* together_count
[hill_before_dawn aoi_glad]
「いい？　せーので開けるよ」
葵の声が、少し裏返った。
五つの手が、さびたふたにかかる。
-> together_open

* together_open
[hill_before_dawn aoi_surprised]
「せーの！」
ぱかん、と間の抜けた音がして、
ふたは、あっけなく外れた。
-> together_laugh

* together_laugh
[hill_before_dawn aoi_smile]
勢いあまって、葵がしりもちをついた。
こんなときなのに、みんなで笑った。
笑いながら、誰もが少し泣いていた。
-> together_five

* together_five
[hill_before_dawn owner_glad]
「十年前の約束が、五人がかりか」
主人が、眼鏡を押し上げて笑う。
「遥くんも、さぞ得意だろうね」
-> inside

# --- What Haruka left.

* inside
[event_tin]
缶の中には、封筒が三通と、
小さな紙の包みが一つ。
それに、四つ折りの紙切れが入っていた。
-> three_letters

* three_letters
[event_tin]
封筒の表には、鉛筆の字。
「おねえちゃんへ」「あおいへ」
そして、「いちばんのともだちへ」。
-> mio_letter

* mio_letter
[hill_before_dawn mio]
澪さんが、自分あての封筒を開いた。
しばらく黙って読んでから、
声に出して、ゆっくりと読み上げた。
-> mio_letter_text

* mio_letter_text
[hill_before_dawn mio]
「おねえちゃんへ。ひっこしても、
ぼくは、へいきだよ。
おねえちゃんが、いっしょだから」
-> mio_letter_more

* mio_letter_more
[hill_before_dawn mio]
「いやだって、いっぱいいってごめんね。
ほしのしごとをするひとに、なってね。
ぼくも、なるから。はるか」
-> mio_cries

* mio_cries
[hill_before_dawn mio_tears]
澪さんは、便せんを胸に当てて泣いた。
声を上げて、子どもみたいに。
十年分の涙が、朝の風に散っていく。
-> aoi_package

* aoi_package
[event_clip]
葵は、自分の封筒と包みを受け取った。
包みの中には、小さな星の髪留め。
祭りの屋台で売っていた、安物の飾りだ。
-> aoi_note

* aoi_note
[event_clip]
「あおいへ。ないしょにして、ごめん。
これ、おまつりでかった。
にあうと、おもう」
-> aoi_clip

* aoi_clip
[hill_before_dawn aoi_clip_tears]
「ばか。似合うに決まってるじゃない」
葵は、泣きながら髪留めをつけた。
小さな星が、髪の上で光った。
-> my_letter

* my_letter
[hill_before_dawn]
最後の封筒を、僕は開いた。
中には、星座の絵と、短い手紙。
見慣れた、はねの強い右上がりの字。
-> my_letter_text

* my_letter_text
[hill_before_dawn]
「いちばんのともだちへ。
じゅうねんたっても、ともだちでいてね。
また、いっしょに、ほしをみよう」
-> marble

# --- The blue marble of the narrator's own box has its pair here.

* marble
[hill_before_dawn]
封筒を傾けると、青いビー玉が転がり出た。
家の「たからもの」の缶にある物と、
そっくり同じ、青いガラス玉だった。
-> marble_pair

* marble_pair
[hill_before_dawn]
縁日で、遥が二つ当てたビー玉。
一つを、僕にくれたのだ。おそろいだ、と。
手のひらで、ランタンの光が青く揺れた。
-> the_note

* the_note
[event_note]
それから、あの四つ折りの紙切れ。
雨ににじんだ、かすれた鉛筆の字。
あの夜、遥がここで書いたものだ。
-> the_note_text

* the_note_text
[event_note]
「きょう、こなかったね。でも、いいよ。
かみなり、こわかったんだろ。
じゅうねんごに、みんなであけよう」
-> note_asked

* note_asked
[hill_before_dawn aoi_clip]
「ねえ、それは？　何て書いてあるの」
葵が、僕の手元をのぞきこもうとした。
みんなの目が、紙切れに集まる。
-> note_choice

# Truth or silence again, on this night's own terms: nothing is carried over
# from the third night, so whatever was said there, this is the first time 遥's
# note could be read to all five. The morning remembers which it was.
* note_choice
[hill_before_dawn aoi_clip_side]
来なかった友だちに宛てた、遥の言葉。
読み上げれば、あの夜の僕のことも、
ここにいる全員に伝わる。
-> choice 5: read_aloud / keep_note

# --- Read aloud: the note told to all five.

* read_aloud
[event_note]
僕は、紙切れを広げて、声に出して読んだ。
きょう、こなかったね。でも、いいよ。
途中で、何度も声がかすれた。
-> read_rest

* read_rest
[hill_before_dawn]
かみなり、こわかったんだろ。
じゅうねんごに、みんなであけよう。
読み終えると、展望台はしんとしていた。
-> read_confess

* read_confess
[hill_before_dawn]
「あの夜、来なかった友だちは、僕です」
みんなの前で、はっきりと口にした。
もう、誰にも隠すことはない。
-> kijima_answer

* kijima_answer
[hill_before_dawn attendant_pair_glad]
「そうだろうと、思っていたよ」
木島さんが、ランタンの火を見つめた。
「来られなかったんだ。それでいい」
-> owner_answer

* owner_answer
[hill_before_dawn owner_glad]
「あの子の言葉は、ちゃんと君に届いた。
十年かかっても、届いたんだ」
主人が、眼鏡の奥で目を細めた。
-> aoi_answer

* aoi_answer
[hill_before_dawn aoi_clip_tears]
「……ばか。遥くんも、あんたも」
葵が、袖で乱暴に目をこすった。
「怒るわけないじゃない、そんなの」
-> mio_answer

* mio_answer
[hill_before_dawn mio_glad]
「あの子らしい字ね。強がりで、優しくて」
澪さんが、紙切れをそっとのぞきこんだ。
「読んでくれて、ありがとう」
-> cannot_stop

* cannot_stop
[hill_before_dawn]
涙が、止まらなかった。
十年間、胸の奥にあった重い石が、
ゆっくりと溶けていくのがわかった。
-> kijima_light

* kijima_light
[hill_before_dawn attendant_pair_smile]
「……いい字だ」
木島さんが、ランタンを下ろした。
「あの子は、ちゃんとここへ来たんだね」
-> owner_atlas

* owner_atlas
[hill_before_dawn owner]
主人が、星の図鑑を開いた。
裏表紙に、鉛筆で小さく書いてある。
「じいちゃん、やくそく、ありがとう」
-> owner_cries

* owner_cries
[hill_before_dawn owner_tears]
「いつの間に、こんなものを」
主人は、眼鏡を外して目をぬぐった。
「十年、気づかなかったよ」
-> light_comes

* light_comes
[dawn]
そのとき、東の山の端から光がさした。
空が、藍色から薄紅色へ染まっていく。
町の屋根が、一枚ずつ朝に浮かび上がる。
-> sunrise

* sunrise
[dawn]
太陽が、山の向こうから顔を出した。
川が、金色の帯になって光る。
夜が、明けたのだ。
-> bell

* bell
[event_bell]
ごおん、と低い音が、町から響いてきた。
時計台の鐘だ。
十年ぶりの、朝六時の鐘。
-> bell_rings

* bell_rings
[event_bell]
ごおん、ごおん。
鐘の音が、丘の上まで届いてくる。
文字盤の針が、ゆっくりと動きだした。
-> haruka_dawn

* haruka_dawn
[dawn boy_smile]
手すりのそばに、小さな影が立っていた。
狐のお面に、紺の浴衣。
朝日を背にして、遥が笑っている。
-> haruka_points

* haruka_points
[dawn boy_glad]
遥は、空を指さした。
それから、僕たちに大きく手を振った。
まるで、また明日と言うみたいに。
-> mio_sees

* mio_sees
[dawn boy]
「……遥？」
澪さんが、かすれた声で呼んだ。
葵も、目を見開いて手すりを見ている。
-> haruka_gone

* haruka_gone
[dawn]
まばたきをすると、もう誰もいなかった。
朝日に照らされた手すりと、
空に残った、白い月があるだけだった。
-> kijima_blows

* kijima_blows
[dawn attendant_pair_dark]
木島さんが、二つのランタンを並べた。
「そろったね。もう、灯りはいらない」
ふっと息を吹くと、火が静かに消えた。
-> owner_gives

* owner_gives
[dawn owner_glad]
主人が、星の図鑑を僕に差し出した。
「これは、君が持っていなさい。
あの子も、それを望んでいるはずだ」
-> mio_future

* mio_future
[dawn mio_smile]
「来年の秋祭りには、また来るわ。
父と母も、連れてくる」
澪さんは、晴れやかな顔で笑った。
-> mio_stars_job

* mio_stars_job
[dawn mio_glad]
「プラネタリウムで、遥の好きだった星を
解説してあげる。いつか、見に来てね。
三人分の席を、取っておくから」
-> parting

* parting
[dawn mio_glad]
「私は、宿で少し眠るわ」
澪さんが、封筒を胸に抱いて言った。
「お昼に、こもれびでまた会いましょう」
-> down

* down
[dawn]
五人で、朝の丘を下りていく。
眼下の町で、時計台の針が動いている。
六時十分。ちゃんと、今を指していた。
-> foot

* foot
[path_dawn attendant_pair_dark]
丘道のふもとで、木島さんが足を止めた。
「わしらは、ここで。いい朝だ」
主人と並んで、駅のほうへ帰っていく。
-> morning_choice

* morning_choice
[path_dawn aoi_clip_side]
葵が、眠そうに目をこすっている。
時計台の鐘の余韻が、まだ耳に残る。
丘を下りたら、それぞれの朝だ。
-> choice 8: aoi_home / tower_alone

# --- The first dawn: Aoi home across the bridge.

* aoi_home
[river_dawn aoi_clip_glad]
「送っていくよ」
そう言うと、葵は少し黙ってから、
「……うん」と小さくうなずいた。
-> morning_river

* morning_river
[river_dawn aoi_clip]
朝の川沿いの道を、ふたりで歩く。
川面が朝日をはね返して、まぶしい。
十年前、遥が帰るはずだった道だ。
-> river_read

* river_read
[river_dawn aoi_clip_glad]
「さっき、読んでくれてよかった」
葵が、川面を見ながら言った。
「あんた、昔から一人で抱えこむから」
-> river_three

* river_three
[river_dawn aoi_clip]
「ここ、三人でよく走ったよね」
「ああ。遥がいつも一番だった」
「……もう、ちゃんと覚えてるんだ」
-> morning_flowers

* morning_flowers
[river_dawn]
月待橋の欄干で、白い菊が揺れている。
葵はその前で立ち止まって、
そっと手を合わせた。僕も、隣で。
-> river_bridge

* river_bridge
[river_dawn]
橋の真ん中で、並んで欄干にもたれる。
十年前の夜、この下を黒い水が流れた。
今朝の川は、朝日を映して静かだ。
-> aoi_hand

* aoi_hand
[river_dawn aoi_clip_glad]
「ねえ」
葵が、星の髪留めに触れながら言った。
「来年のお祭り、一緒に行こうね。約束」
-> promise

* promise
[river_dawn aoi_clip_glad]
「ああ。約束だ」
今度は、必ず守る。
遥の分まで、ずっと。
-> river_clip

* river_clip
[river_dawn aoi_clip_glad]
「ねえ、これ、本当に似合う？」
葵が、髪の星を指先でつついた。
「……似合うよ」「遅い。一回で言って」
-> aoi_seats

* aoi_seats
[river_dawn aoi_clip_smile]
「澪さん、三人分の席って言ってたね」
葵が、橋の上で振り返って笑った。
「遥くんの分も、ちゃんと数えてるんだ」
-> aoi_bye

* aoi_bye
[river_dawn aoi_clip_smile]
「送ってくれて、ありがと。おやすみ」
「朝なのに？」「朝なのに」
葵は笑って、橋の向こうへ走っていった。
-> river_alone

* river_alone
[river_dawn]
橋の上に一人残って、町を振り返る。
屋根の向こうで、時計台の針が
ちゃんと今の時刻を指していた。
-> river_marble

* river_marble
[river_dawn]
ポケットの中で、青いビー玉が鳴った。
家に帰ったら、僕の缶の一つと並べよう。
二つそろえて、窓辺に置こう。
-> river_sun

* river_sun
[river_dawn]
川沿いの家々で、雨戸の開く音がする。
どこかから、味噌汁の匂いがした。
町が、いつもの朝を始めようとしている。
-> last

* last
[river_dawn]
止まっていた町の時間が、動きだした。
僕たちの時間も、きっと。
――四つの夜の、その先へ。
-> fin

# The game returns to the title in the same step that draws the last scene,
# so the story's last words stand on the scene before it.
* fin
[river_dawn]
-> end

# --- The second dawn: alone under the clock that moves again.

* tower_alone
[square_dawn]
「少し、時計台を見てから帰るよ」
みんなと別れて、一人で広場へ向かう。
商店街に、シャッターの開く音がする。
-> tower_hands

* tower_hands
[square_dawn]
時計台の下に立って、文字盤を見上げた。
長い針が、かちり、と一つ進む。
六時二十分。十年ぶりの、今の時刻。
-> tower_shadow

* tower_shadow
[square_dawn]
十年前の夜、遥はここで待っていた。
今朝は、僕がここに立っている。
石畳に、朝日が長い影を落とした。
-> tower_voice

* tower_voice
[square_dawn boy_smile]
「――遅いよ。でも、来たね」
振り向くと、時計台の陰で、遥が笑った。
朝の光に、輪郭が溶けかけている。
-> tower_read

* tower_read
[square_dawn boy_glad]
「読んでくれたんだな、あれ」
遥は、照れくさそうに鼻をこすった。
「みんなの前でさ。泣き虫のくせに」
-> tower_heard

* tower_heard
[square_dawn boy_glad]
「聞こえてたのか」「丘の上だもん」
遥は、展望台のほうを振り返った。
「ランタン、ちゃんと見つかったろ」
-> tower_marble

* tower_marble
[square_dawn boy_smile]
「ビー玉、なくすなよ。おそろいなんだから」
「なくさないよ。十年、持ってたんだ」
「忘れてたくせに」と、遥が笑った。
-> tower_promise

* tower_promise
[square_dawn boy]
「なあ、次の約束な」
遥が、少し真面目な顔で言った。
「来年の祭り、葵を連れてってやれよ」
-> tower_yes

* tower_yes
[square_dawn boy_glad]
「わかった。約束する」
今度は、ちゃんと守る。
そう言うと、遥は満足そうにうなずいた。
-> tower_sky

* tower_sky
[square_dawn boy_glad]
遥は、何も言わずに空を指さした。
朝の空に、星はもう見えない。
それでも、そこにあることを僕は知っている。
-> tower_gone

* tower_gone
[square_dawn]
「またな、遥」
手を振ると、陰にはもう誰もいなかった。
鳩が一羽、時計台の屋根から飛び立った。
-> tower_shop

* tower_shop
[square_dawn]
商店街のほうから、シャッターの開く音。
パン屋の煙突から、白い湯気が上がる。
広場に、いつもの朝がやってくる。
-> tower_home

* tower_home
[square_dawn]
家へ帰って、母さんにおはようと言おう。
十年前の夜のことも、今なら話せる。
広場の向こうに、僕の部屋の窓が見えた。
-> tower_last

* tower_last
[square_dawn]
止まっていた時計が、今を刻んでいる。
十年遅れの約束は、ちゃんと果たされた。
――次の約束は、もう破らない。
-> tower_fin

# As above: the last words stand on the scene before.
* tower_fin
[square_dawn]
-> end

# --- Kept: the note stays in his pocket, and the morning keeps it too. The
# third ending: Mio leaves on the first train.

* keep_note
[hill_before_dawn]
「……なんでもない。ただの落書きだよ」
僕は紙切れを、また四つに折って、
上着の胸ポケットにしまった。
-> keep_aoi

* keep_aoi
[hill_before_dawn aoi_clip]
「ふうん」
葵は、それ以上は聞かなかった。
髪の星が、朝の風にかすかに揺れた。
-> keep_weight

* keep_weight
[hill_before_dawn]
ポケットの上から、そっと手を当てる。
でも、いいよ。かみなり、こわかったんだろ。
あの言葉は、僕一人に宛てたものだ。
-> keep_mio

* keep_mio
[hill_before_dawn mio]
澪さんが、僕の顔をじっと見ていた。
何か言いかけて、口をつぐむ。
それから、小さくうなずいた。
-> keep_atlas

* keep_atlas
[hill_before_dawn owner]
主人が、星の図鑑の裏表紙を開いた。
隅のほうに、鉛筆の小さな字がある。
「じいちゃん、やくそく、ありがとう」
-> keep_owner

* keep_owner
[hill_before_dawn owner_tears]
「十年も、気づかずにいたのか」
主人の声が、朝の風に震えた。
木島さんが、その肩にそっと手を置く。
-> keep_light

* keep_light
[dawn]
東の山の端が、金色に燃えはじめた。
町の屋根が、ひとつ、またひとつ、
夜の底から浮かび上がってくる。
-> keep_bell

* keep_bell
[event_bell]
ごおん、と時計台の鐘が鳴った。
十年ぶりの、朝六時。
その音は、丘の上まで確かに届いた。
-> keep_haruka

* keep_haruka
[dawn boy_glad]
手すりの向こうに、浴衣の影が見えた。
遥が、僕だけを見て笑っている。
僕の胸ポケットを、指さして。
-> keep_secret

* keep_secret
[dawn boy_smile]
ないしょな、と遥の口が動いた。
あの日の昼と、同じ顔で。
まばたきをすると、影はもうなかった。
-> keep_lanterns

* keep_lanterns
[dawn attendant_pair_dark]
木島さんが、ランタンを二つ並べた。
「灯りの番も、これでおしまいだ」
ふっと吹くと、小さな火が消えた。
-> keep_train

* keep_train
[dawn mio_glad]
「私、始発で帰るわ」
澪さんが、封筒を胸に抱いて言った。
「駅まで、送ってくれる？」
-> keep_down

* keep_down
[path_dawn mio]
丘道を下りて、二人で駅へ向かう。
葵たちは手を振って、広場のほうへ。
朝露が、靴の先を光らせていた。
-> keep_platform

* keep_platform
[station_dawn]
始発を待つホームに、朝日が差していた。
ランタンのない駅は、別の場所みたいだ。
線路の先が、白く光っている。
-> keep_mio_knows

* keep_mio_knows
[station_dawn mio]
「君の封筒に何があったかは、聞かない」
澪さんが、線路の先を見たまま言った。
「あの子と君だけの、約束だものね」
-> keep_mio_stars

* keep_mio_stars
[station_dawn mio_glad]
「でも、いつか話したくなったら、
プラネタリウムに来て。
星の下なら、きっと話しやすいから」
-> keep_leaves

* keep_leaves
[station_dawn]
二両だけの電車が、ホームに入ってきた。
澪さんは、窓の向こうで手を振った。
電車は、朝の光の中へ小さくなっていく。
-> keep_pocket

* keep_pocket
[station_dawn]
胸ポケットの紙切れに、手を当てる。
言えなかったことも、言わなかったことも、
ここに、ちゃんとしまってある。
-> keep_last

* keep_last
[station_dawn]
動きだした時計台の鐘が、遠くで鳴った。
十年分の言葉は、まだ胸の中にある。
――いつか、星の下で話すよ。
-> keep_fin

# As above: the last words stand on the scene before.
* keep_fin
[station_dawn]
-> end
