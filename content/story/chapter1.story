# SPDX-FileCopyrightText: 2027 Velmora maintainers
#
# SPDX-License-Identifier: CC-BY-SA-4.0

# 第一夜: the woman in the dark coat drops a letter signed "はるか".
chapter 1

* open
[arcade]
夜の商店街は、いつも少し眠そうだ。
下りたシャッターの列に、
古い看板の灯りが、まばらに残る。
-> walk

* walk
[arcade]
喫茶店の手伝いを終えて、家へ帰る途中。
吐く息が白い。秋祭りが近いのに、
今年の夜は、もう冬の匂いがする。
-> komorebi

* komorebi
[arcade]
「こもれび」は、葵の両親の店だ。
祭りの前は忙しくて、毎晩手伝っている。
今夜も、最後の皿を洗って出てきた。
-> lanterns

* lanterns
[arcade]
軒先には、祭りの提灯が吊られはじめた。
まだ灯の入っていない、赤い提灯の列。
風が吹くたび、かさかさと乾いた音。
-> tower

* tower
[arcade]
アーケードの先に、時計台の影が見える。
針は九時四十分を指したまま、動かない。
十年前の嵐の夜から、ずっとそうだ。
-> repair

* repair
[arcade]
その時計台も、もうすぐ直るらしい。
商店街の掲示板に、貼り紙が出ていた。
十年ぶりに、鐘が鳴るのだという。
-> bell

* bell
[arcade]
あの鐘の音を、僕はよく覚えていない。
七つまでは、毎日聞いていたはずなのに。
夕方に鳴っていた、と人に聞くだけだ。
-> woman

* woman
[arcade mio]
古書店「時雨堂」の前に、人影があった。
黒髪に、夜に溶けそうな濃紺のコート。
見覚えのない、女の人だった。
-> woman_looks

* woman_looks
[arcade mio]
彼女は、止まった時計台を見上げていた。
僕の足音に気づいて、ゆっくり振り向く。
「あの時計、まだ止まったままなのね」
-> woman_leaves

* woman_leaves
[arcade mio]
「もうすぐ直るそうですよ」と答えた。
「そう」と短く言って、目を伏せる。
そして川のほうへ、足早に歩き去った。
-> envelope

* envelope
[arcade]
その背中から、何かがひらりと落ちた。
拾い上げると、古びた白い封筒だった。
宛名は「水無瀬　澪　様」。
-> envelope_back

* envelope_back
[arcade]
裏返すと、鉛筆の幼い字で一言だけ。
「はるか」
その名前に、胸の奥が小さくきしんだ。
-> postmark

* postmark
[arcade]
切手の上には、この町の郵便局の消印。
日付は、つい先週のものだった。
封筒はこんなに古びているのに。
-> choice 7: chase / ask

# --- She is caught on the bridge.

* chase
[river]
封筒を握って、僕は川のほうへ走った。
商店街を抜けると、川風が頬を打つ。
月待橋の上に、あのコートが見えた。
-> chase_give

* chase_give
[river mio_surprised]
「待ってください。これ、落としました」
息を切らして封筒を差し出すと、
彼女は目を見開いて、それを受け取った。
-> chase_thanks

* chase_thanks
[river mio_glad]
「……ありがとう。大切なものなの」
白い指が、封筒のふちをそっとなぞる。
まるで、壊れ物に触れるみたいに。
-> chase_name

* chase_name
[river mio_smile]
「裏の名前、見た？」
うなずくと、彼女は少しだけ笑った。
「弟の字よ。子どもの頃の」
-> chase_town

* chase_town
[river mio]
「君、この町の子？」
「はい。生まれたときから、ずっと」
「なら、十年前の秋祭りを覚えてる？」
-> chase_fever

* chase_fever
[river mio]
僕は首を横に振った。
あの祭りのあと、ひどい熱を出して、
その前後のことを、よく覚えていない。
-> chase_water

* chase_water
[river mio]
「そう……」
彼女は橋の下の、暗い水を見下ろした。
川面で、月が細かく揺れている。
-> chase_shop

* chase_shop
[river mio]
「時雨堂って、まだあのおじいさんが？」
「ええ。今もひとりで店を開けてます」
「……そう。変わらないのね、この町は」
-> chase_clock

* chase_clock
[river mio]
「時計台だけは、変わってしまったけど」
彼女は、遠くの時計台に目をやった。
その目は、少し怒っているようだった。
-> chase_bye

* chase_bye
[river]
「おやすみなさい」と言い残して、
彼女は橋を渡り、向こう岸の闇に消えた。
あとには、冷たい水音だけが残った。
-> alone

# --- The bookshop owner knows the hand.

* ask
[bookshop]
時雨堂の戸には「本日閉店」の札。
けれど奥には、まだ灯りがともっている。
僕はガラス戸を、軽く叩いた。
-> ask_owner

* ask_owner
[bookshop owner_glad]
「おや、こんな時間にどうしたね」
眼鏡の奥で、店主のおじいさんが笑う。
子どもの頃から通っている店の主人だ。
-> ask_show

* ask_show
[bookshop owner]
「さっき店の前にいた人が、これを」
封筒を見せると、主人の手が止まった。
古い柱時計の音だけが、店に響く。
-> ask_hand

* ask_hand
[bookshop owner]
「……この字は」
かすれた声で、それだけつぶやく。
裏の「はるか」を、じっと見つめたまま。
-> ask_door

* ask_door
[bookshop mio]
そのとき、背後で戸の開く音がした。
振り向くと、あのコートの女の人が、
息を切らして立っていた。
-> ask_found

* ask_found
[bookshop mio_surprised]
「封筒を落としたみたいで……あ」
僕の手元を見て、彼女は小さく息をのむ。
「よかった。それ、私のなの」
-> ask_greet

* ask_greet
[bookshop mio]
封筒を返すと、彼女は主人を見た。
「時雨堂さん。お久しぶりです」
「……澪ちゃん、か。大きくなったね」
-> ask_silence

* ask_silence
[bookshop owner]
ふたりの間に、重い沈黙が落ちた。
やがて彼女は深く頭を下げ、
何も言わずに店を出ていった。
-> ask_ten_years

* ask_ten_years
[bookshop owner]
「今の人、知り合いなんですか」
「昔、この近くに住んでいた子だよ」
主人は眼鏡を外して、目頭を押さえた。
-> ask_books

* ask_books
[bookshop owner]
「弟さんと、よくここで本を読んでいた」
それだけ言うと、主人は灯りを落とした。
「十年、か」という声が、闇に残った。
-> alone

# --- Both ways meet again in the arcade, where Aoi catches up.

* alone
[arcade]
ひとりで商店街を歩きながら、考えた。
はるか。どこかで聞いた名前の気がする。
思い出そうとすると、頭の奥が痛んだ。
-> aoi_calls

* aoi_calls
[arcade aoi_glad]
「ちょっと！　マフラー、忘れてる！」
振り向くと、葵が手を振って走ってきた。
「こもれび」の一人娘で、幼なじみだ。
-> aoi_scarf

* aoi_scarf
[arcade aoi_glad]
「ほら。ぼんやりしてるんだから」
首にマフラーを巻かれて、僕は苦笑する。
葵は昔から、こういうところがある。
-> aoi_festival

* aoi_festival
[arcade aoi_glad]
「今年の秋祭り、店も屋台を出すんだよ」
「また焼きそばか」
「文句あるなら、手伝わせないからね」
-> aoi_asks

* aoi_asks
[arcade aoi_glad]
「ねえ、さっき誰かと話してなかった？」
僕は、あの女の人と封筒の話をした。
「水無瀬」という名前を出した途端、
-> aoi_face

* aoi_face
[arcade aoi]
葵の顔から、すっと笑みが消えた。
「水無瀬さんって……川向こうの家の？」
「知ってるのか？」
-> aoi_stops

* aoi_stops
[arcade aoi]
「知ってるも何も……」
言いかけて、葵は唇をかんだ。
「ううん。今夜はやめとく。寒いし」
-> aoi_sky

* aoi_sky
[arcade aoi]
葵は、アーケードの隙間の空を見た。
「あんた、ほんとに覚えてないんだ」
責めるでもない、寂しそうな声だった。
-> aoi_late

* aoi_late
[arcade aoi]
「覚えてないって、何を」
「いいの。……もう遅いし、帰るね」
葵の家は、月待橋を渡った先にある。
-> aoi_road

* aoi_road
[arcade aoi_side]
葵はいつも、暗い川沿いの道を一人で帰る。
マフラーに顔をうずめて、手を振った。
「じゃ、また明日ね」
-> choice 8: walk_aoi / square

# --- Walking Aoi home along the river.

* walk_aoi
[river aoi_smile]
「送っていくよ」
そう言うと、葵は目を丸くして、
それから「珍しい」と笑った。
-> walk_side

* walk_side
[river aoi]
川沿いの道を、ふたりで並んで歩く。
水面に映った月が、足元についてくる。
子どもの頃も、よくこうして歩いた。
-> walk_three

* walk_three
[river aoi]
「昔はさ、三人でこの道を走ったよね」
「三人？」
「……ううん。なんでもない」
-> walk_cold

* walk_cold
[river aoi]
葵はマフラーを口元まで引き上げた。
「寒いね。川の近くは、特に」
その声が、少しだけ震えて聞こえた。
-> walk_bridge

* walk_bridge
[river aoi]
月待橋の手前で、葵は足を止めた。
欄干に手を置いて、暗い川を見下ろす。
その横顔は、どこか遠くを見ていた。
-> walk_secret

* walk_secret
[river aoi]
「あのね。ずっと気になってるの。
十年前の、あの夜のことで」
そう言って、葵は小さく首を振った。
-> walk_later

* walk_later
[river aoi]
「また今度、話す。ちゃんと話すから」
「……わかった」
それ以上は、聞いてはいけない気がした。
-> walk_home

* walk_home
[river]
「送ってくれて、ありがと」
葵は橋を渡り、手を振って帰っていった。
僕はひとり、来た道を引き返した。
-> station

# --- Alone to the clock tower.

* square
[square]
葵と別れて、時計台の広場へ向かった。
石畳の広場は、しんと静まり返っている。
見上げれば、空いっぱいの星だった。
-> square_near

* square_near
[square]
古い時計台は、近くで見ると大きい。
文字盤のガラスには、ひびが一筋。
針は、やはり九時四十分で止まっている。
-> square_storm

* square_storm
[square]
あの夜、雷が時計台に落ちたのだという。
それ以来、この町の時間は、どこか
あの夜に置き去りにされている気がする。
-> square_scaffold

* square_scaffold
[square]
時計台の足元には、修理の足場が組まれ、
青いシートが風にはためいていた。
十年分のほこりを、払う日が来たのだ。
-> square_shadow

* square_shadow
[square]
ふと、時計台の下に誰かがいる気がした。
小さな影が、こちらを見て待っている。
目をこらすと、そこには誰もいない。
-> square_voice

* square_voice
[square]
「九時に、ここでね」
子どもの声が、耳の奥でかすかに響いた。
僕は、逃げるように広場をあとにした。
-> station

* station
[station_lantern]
家へ帰るには、駅の前を通る。
この駅は、もう何年も前から無人駅だ。
最終列車が出たあとは、真っ暗になる。
-> station_light

* station_light
[station_lantern]
なのに今夜は、ホームに灯りがあった。
街灯とは違う、橙色の小さな灯り。
誰かが手に提げているように揺れる。
-> station_wonder

* station_wonder
[station_lantern]
こんな時間に、誰だろう。
線路の向こうで、虫が一匹鳴いている。
灯りは、ホームの端から動かない。
-> choice 1: lantern / straight_home

# --- The lantern on the empty platform.

* lantern
[station_lantern]
僕は改札を抜けて、ホームへ上がった。
冷たい風が、線路の上を渡っていく。
向こうには、黒い山の稜線が見えた。
-> lantern_man

* lantern_man
[station attendant]
ホームの端に、年配の男が立っていた。
古い駅員の帽子に、手提げのランタン。
男は、僕を見て静かに会釈した。
-> lantern_last

* lantern_last
[station attendant_glad]
「終電なら、もう出てしまったよ」
「いえ、灯りが見えたので……」
「ああ。驚かせてしまったね」
-> lantern_nobody

* lantern_nobody
[station attendant]
「ここは、無人駅ですよね？」
「そうだよ。十年前までは、わしがいたが」
彼は、ランタンを少し持ち上げて見せた。
-> lantern_why

* lantern_why
[station attendant]
「夜にここが真っ暗だと、困るだろう」
「誰が、ですか」
「……帰ってくる者が、さ」
-> lantern_hill

* lantern_hill
[station attendant]
視線の先には、丘へ続く細い道がある。
駅の裏から、展望台まで登れる道だ。
街灯もなく、夜は足元も見えない。
-> lantern_quiet

* lantern_quiet
[station attendant]
それきり、彼は黙って丘を見ていた。
ランタンの火が、ちりちりと小さく鳴る。
古い油の匂いが、かすかにした。
-> lantern_bye

* lantern_bye
[station_lantern]
「気をつけてお帰り」
背中に声を受けて、僕はホームを降りた。
振り返ると、灯りはまだそこにあった。
-> room

# --- Straight home, through the shrine.

* straight_home
[shrine]
灯りは気になったが、家路を急いだ。
近道をして、神社の境内を抜ける。
石灯籠の火が、杉の木立を照らしていた。
-> shrine_gate

* shrine_gate
[shrine]
鳥居をくぐったところで、足が止まった。
灯籠の向こうに、小さな人影がある。
こんな夜更けに、子ども？
-> shrine_boy

* shrine_boy
[shrine boy]
浴衣を着た男の子だった。
この寒さに、素足で下駄をつっかけて。
狐のお面を、頭の横にかけている。
-> shrine_stare

* shrine_stare
[shrine boy]
男の子は、じっと僕を見ていた。
何か言いたそうに、口を開きかけて――
ふっと、杉の暗がりへ駆けていった。
-> shrine_gone

* shrine_gone
[shrine]
「おい、待って……！」
追いかけたが、境内にはもう誰もいない。
下駄の音も、どこにも聞こえなかった。
-> shrine_cold

* shrine_cold
[shrine]
拝殿の前で、僕は立ち尽くした。
浴衣なんて、夏祭りでもなければ着ない。
この冷える夜に、あんな薄着で。
-> shrine_leave

* shrine_leave
[shrine]
石灯籠の火が、ひとつ、ふっと揺れた。
背筋に冷たいものが走る。
僕は振り返らずに、境内を出た。
-> room

# --- Home.

* room
[room]
部屋に戻ると、机のスタンドをつけた。
窓の外には、丸い月が浮かんでいる。
町は、もうすっかり眠っていた。
-> room_hand

* room_hand
[room]
はるか。
封筒に書かれた、あの幼い字を思い出す。
どこかで、確かに見たことがある字だ。
-> room_festival

* room_festival
[room]
十年前の秋祭り。僕は七歳だった。
覚えているのは、お囃子と、雨の匂い。
それから、長い長い熱の夢だけだ。
-> room_window

* room_window
[room]
窓から、遠くの時計台が見える。
九時四十分で止まったままの針。
前にもこの窓から、見ていた気がする。
-> room_aoi

* room_aoi
[room]
「ほんとに覚えてないんだ」
葵の寂しそうな声が、耳に残っている。
僕は、何を忘れているのだろう。
-> room_sleep

* room_sleep
[room]
考えるのをやめて、布団にもぐりこんだ。
目を閉じると、川の音が聞こえる。
あの人は、今ごろどこにいるのだろう。
-> room_voice

* room_voice
[room]
眠りに落ちる直前、誰かの声がした。
「――まだ、来ないの？」
それは、ずいぶん幼い声だった。
-> fin

# The chapter ends in the step that draws its last scene, under the save
# question; the last words stand on the scene before it.
* fin
[room]
-> end
