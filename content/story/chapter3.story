# SPDX-FileCopyrightText: 2027 Velmora maintainers
#
# SPDX-License-Identifier: CC-BY-SA-4.0

# 第三夜: who kept the letter, what the attendant saw, and the promise the
# narrator broke. Going with Mio or with Aoi gives the same night in another
# order; both end with all three together, at the clock tower or on the hill.
chapter 3

* open
[room_dusk]
雨の音で、目が覚めた。
窓を叩く、激しい雨。遠くで鳴る雷。
いや、外は晴れている。夢だったのだ。
-> dream_window

* dream_window
[memory_storm]
夢の中で、僕は七歳だった。
この窓に額を押しつけて、
雨の向こうの時計台を見ていた。
-> dream_mother

* dream_mother
[memory_storm]
「だめよ。こんな嵐の夜に、どこへ」
母の手が、僕の腕をつかんでいる。
僕は泣きながら、行かなきゃ、と言った。
-> dream_clock

* dream_clock
[memory_storm]
時計台の針が、九時を過ぎていく。
九時十分。九時二十分。
僕は窓の前から、動けなかった。
-> awake

* awake
[room_dusk]
布団の上で、しばらく息を整えた。
汗で、シャツが背中に張りついている。
窓の外は、もう夕暮れだった。
-> mother_call

* mother_call
[room_dusk]
階下から、母が夕飯だと呼ぶ声がした。
「今日は、顔色が悪いわね」
母の目を、まっすぐ見られなかった。
-> knowing

* knowing
[room_dusk]
九時に、時計台の下で。
あの約束をしたのは、僕だ。
遥と約束して、僕は行かなかった。
-> not_sure

* not_sure
[room_dusk]
本当に、そうなのだろうか。
夢と記憶の境目が、よくわからない。
けれど、胸の痛みだけは本物だった。
-> go_out

* go_out
[room_dusk]
じっとしていると、おかしくなりそうだ。
上着をつかんで、部屋を出る。
向かう先は、「こもれび」しかなかった。
-> cafe

* cafe
[cafe]
店に入ると、窓際の席に先客がいた。
濃紺のコートの、澪さんだった。
向かいには、エプロン姿の葵。
-> cafe_two

* cafe_two
[cafe mio_smile]
「こんばんは。お邪魔してるわ」
澪さんが、カップを持ち上げて笑った。
昨日より、少しだけ柔らかい顔だった。
-> cafe_aoi

* cafe_aoi
[cafe aoi_apron_glad]
「澪さん、昔の話を聞きに来てくれたの。
私、澪さんのこと怖い人だと思ってた」
「ひどいわね」と、澪さんが苦笑する。
-> mio_memory_aoi

* mio_memory_aoi
[cafe mio_glad]
「葵ちゃん、昔は遥の後ばかり追ってた。
遥くん待って、って泣きながら」
葵が、真っ赤になってうつむいた。
-> envelope_table

* envelope_table
[cafe mio]
テーブルの上に、あの封筒があった。
「時雨堂さんには、お昼に行ったの。
でも、お店が閉まってて」
-> stamp

* stamp
[cafe aoi_apron]
葵が、封筒を手に取って首をかしげた。
「ねえ、この切手、ずいぶん古いよね。
今の値段じゃ、足りないはず」
-> stamp_added

* stamp_added
[cafe aoi_apron]
言われてよく見ると、古い切手の隣に、
新しい小さな切手が、貼り足してある。
足りない分を、誰かが足したのだ。
-> stamp_means

* stamp_means
[cafe mio]
「十年前に、切手まで貼ってあったのね。
あの子が、自分で貼ったんだわ。
お小遣いで、切手を買って」
-> stamp_date

* stamp_date
[cafe aoi_apron]
「消印は、古い切手にも新しい切手にも、
かかってる。出されたのは、先週だね」
葵が、封筒を明かりにかざして言った。
-> someone_kept

* someone_kept
[cafe]
そして、その封筒を誰かが預かった。
十年間、ずっと。
今になって、切手を足して投函した。
-> mio_guess

* mio_guess
[cafe mio]
「遥が手紙を預けそうな大人なんて、
この町に一人しかいないわ」
澪さんは、窓の外の商店街を見た。
-> owner_name

* owner_name
[cafe aoi_apron]
「時雨堂のおじいさん……」
葵が、小さな声で言った。
誰も、それを否定しなかった。
-> mio_go

* mio_go
[cafe mio]
「今夜は、お店に灯りがついてるはず。
もう一度、行ってみる。
聞かなきゃいけないことがあるから」
-> aoi_station

* aoi_station
[cafe aoi_apron]
「じゃあ、私は駅に行ってくる」
葵が、エプロンの紐をほどいた。
「木島さんに、会いたいの」
-> kijima

* kijima
[cafe aoi_apron]
「駅に、夜になるとランタンを持って
立ってるおじいさんがいるでしょう。
木島さん。昔、あの駅の駅員だった人」
-> aoi_reason

* aoi_reason
[cafe aoi_apron]
「子どもの頃、よく飴をもらったの。
あの夜のこと、あの人なら覚えてる。
私も……確かめたいことがあるから」
-> aoi_face

* aoi_face
[cafe aoi_apron_tears]
そう言う葵の顔は、ひどく青かった。
カップを持つ指が、かすかに震えている。
葵は、何を確かめたいのだろう。
-> mio_watch

* mio_watch
[cafe mio]
澪さんは、そんな葵をじっと見ていた。
それから、僕のほうへ視線を移す。
「君は、どうするの？」
-> aoi_waits

* aoi_waits
[cafe aoi_apron]
葵は、何も言わずに僕を見ていた。
一緒に来てほしい、とも、
来ないで、とも言わない目だった。
-> torn

* torn
[cafe]
澪さんは時雨堂へ。葵は駅へ。
どちらも、あの夜へ続く道だ。
僕は、どちらと一緒に行くべきだろう。
-> choice 4: with_mio / with_aoi

# --- With Mio to the bookshop.

* with_mio
[arcade_lit mio_glad]
「一緒に行きます」
そう言うと、澪さんは少し驚いて、
それから「ありがとう」と言った。
-> mio_arcade

* mio_arcade
[arcade_lit mio]
葵と別れて、夜の商店街を歩く。
提灯には、今夜から灯が入っていた。
赤い光が、濡れた路面に点々と映る。
-> mio_work

* mio_work
[arcade_lit mio_glad]
「澪さんは、今は何をしてるんですか」
「都会の科学館で働いてる。
プラネタリウムの、解説の仕事」
-> mio_stars

* mio_stars
[arcade_lit mio_glad]
「星が好きなのは、遥のほうだったのに。
気がついたら、私が星の仕事をしてた。
おかしいでしょう」
-> mio_brother

* mio_brother
[arcade_lit mio_glad]
「遥はね、星の名前を全部覚えてたの。
夜になると、私の部屋の窓から、
あれがベガ、あれがデネブって」
-> mio_lanterns

* mio_lanterns
[arcade_lit mio]
澪さんは、提灯の列を見上げた。
「この灯り、十年前と同じね。
あの夜も、こうして赤く揺れてた」
-> shop_light

* shop_light
[bookshop]
時雨堂には、灯りがついていた。
戸を開けると、鈴が鳴る。
帳場の奥で、主人がゆっくり顔を上げた。
-> owner_sees

* owner_sees
[bookshop owner]
主人は、澪さんを見て目を閉じた。
まるで、来るのがわかっていたように。
「……いらっしゃい、澪ちゃん」
-> envelope_counter

* envelope_counter
[bookshop mio]
澪さんは、帳場の上に封筒を置いた。
「時雨堂さん。これを出したのは、
あなたですね」
-> owner_long

* owner_long
[bookshop owner]
長い沈黙があった。
柱時計の振り子が、何度も往復する。
やがて主人は、深くうなずいた。
-> owner_yes

* owner_yes
[bookshop owner]
「そうだよ。わしが出した。
十年、あの子から預かっていたんだ」
その声は、かすれていた。
-> owner_day

* owner_day
[bookshop owner]
「あの秋祭りの日の、昼過ぎだった。
遥くんが、その封筒を持って来てね。
もう、切手まで貼ってあった」
-> owner_request

* owner_request
[bookshop owner]
「十年たったら、これをポストに入れて。
お姉ちゃんに届くように、と。
十年後の手紙だ、と得意そうに笑ってね」
-> owner_laughed

* owner_laughed
[bookshop owner]
「わしも笑って、引き受けたよ。
子どもの遊びだと思ったんだ。
指切りまでさせられてね」
-> owner_money

* owner_money
[bookshop owner]
「手間賃だと言って、十円玉を三枚、
帳場に並べていったよ。
……まだ、そこの引き出しにある」
-> owner_atlas

* owner_atlas
[bookshop owner]
主人は、棚から一冊の図鑑を抜いた。
角のすり切れた、古い星の図鑑。
「ずっと、この本に挟んでおいた」
-> owner_after

* owner_after
[bookshop owner]
「あの子がいなくなって、何度も思った。
すぐにご家族に渡すべきだと。
でも、できなかった」
-> owner_door

* owner_door
[bookshop owner]
「何度も、水無瀬さんの家まで行った。
戸を叩こうとして、手が動かなかった。
そのうちに、ご家族は町を出ていった」
-> owner_why

* owner_why
[bookshop owner]
「渡してしまえば、あの子はもう
帰ってこないと、認めることになる。
十年待てば、取りに来る気がしてね」
-> owner_sorry

* owner_sorry
[bookshop owner]
「時計台が直ると聞いて、今年が、
その十年目だと気づいた。
……すまなかった、澪ちゃん」
-> mio_shakes

* mio_shakes
[bookshop mio_tears]
澪さんの肩が、小さく震えていた。
「十年も……」
握りしめた手が、白くなっている。
-> mio_anger

* mio_anger
[bookshop mio]
「どうして、もっと早く……。
父も母も、ずっと苦しんでたのに」
その声は、怒りよりも悲しみに近かった。
-> owner_bows

* owner_bows
[bookshop owner]
主人は、何も言い訳をしなかった。
ただ、白髪の頭を深く下げた。
図鑑を抱く手が、かすかに震えている。
-> mio_breath

* mio_breath
[bookshop mio]
澪さんは、長いこと黙っていた。
やがて、ふうっと息を吐く。
「……いいえ。違うわね」
-> mio_thanks

* mio_thanks
[bookshop mio]
「あの子との約束を、守ってくれたのね。
十年も。誰にも言わずに。
ありがとうございます、時雨堂さん」
-> owner_tears

* owner_tears
[bookshop owner_tears]
主人の眼鏡の奥で、何かが光った。
「礼を言われることじゃないよ」
そう言って、主人は眼鏡を外した。
-> owner_more

* owner_more
[bookshop owner]
「それと、もう一つ。
あの日、遥くんはこう言っていた。
今夜、友だちと丘に宝物を埋めに行くと」
-> treasure

* treasure
[bookshop mio]
「丘に、宝物……」
澪さんが、便せんの文面をつぶやく。
おかのうえの、てんぼうだいで、はこを。
-> friend

* friend
[bookshop owner]
「友だちって、誰のことですか」
僕の声は、少し震えていた。
主人は、まっすぐに僕を見た。
-> owner_eyes

* owner_eyes
[bookshop owner]
「名前は聞かなかった。
ただ、川向こうのいちばんの友だち、と。
……あの子は、そう言っていたよ」
-> leave_shop

* leave_shop
[arcade_lit mio]
時雨堂を出ると、夜風が冷たかった。
澪さんは、しばらく黙って歩いた。
僕も、何も言えなかった。
-> mio_coins

* mio_coins
[arcade_lit mio_glad]
「十円玉三枚で、十年の約束」
澪さんが、ぽつりと言った。
「あの子、ちゃっかりしてたのね」
-> to_river

# --- Along the river, Mio's own regret.

* to_river
[river mio]
気がつくと、川沿いの道に出ていた。
月待橋が、月明かりに浮かんでいる。
欄干には、白い菊の花が結んであった。
-> chrysanthemum

* chrysanthemum
[river mio]
「昨日、私が結んだの」
澪さんは、菊の花びらにそっと触れた。
「十年ぶりに、あの子に会いに来たから」
-> mio_quarrel

* mio_quarrel
[river mio]
「あの夜ね、私、遥とけんかしたの。
引っ越しが決まって、あの子は
ずっと、いやだいやだって泣いてた」
-> mio_words

* mio_words
[river mio]
「私、言っちゃったの。
そんなにいやなら、一人でこの町に
残ればいいじゃない、って」
-> mio_ran

* mio_ran
[river mio]
「あの子は、黙って家を飛び出した。
お祭りに行ったんだと思って、
私は、追いかけもしなかった」
-> mio_search

* mio_search
[river mio]
「雨が強くなって、父と探しに出たの。
神社にも、お祭りの会場にもいなくて。
川の音が、怖いくらい大きかった」
-> mio_ten_years

* mio_ten_years
[river mio_tears]
「それが、最後に交わした言葉。
十年間、毎晩思い出したわ。
一人で残れば、なんて言わなければって」
-> mio_river

* mio_river
[river mio]
澪さんは、川面を見下ろした。
月が、黒い水の上で砕けている。
その横顔を、僕は見ていられなかった。
-> my_turn

* my_turn
[river]
九時に、時計台の下で。
遥は、友だちと丘へ行くはずだった。
その友だちは、来なかった。
-> mio_asks

* mio_asks
[river mio]
「ねえ。君は、あの夜、遥に会った？
あの子と、何か約束をしていた？」
澪さんが、まっすぐに僕を見ていた。
-> hesitate

* hesitate
[river mio_side]
喉が、からからに渇いていた。
本当のことを言えば、この人はきっと
僕を許さないだろう。それでも――
-> choice 5: tell_mio / silent_mio

* tell_mio
[river mio_surprised]
「……約束していたのは、僕です」
言葉が、勝手にこぼれ落ちた。
澪さんの目が、大きく見開かれる。
-> tell_mio_nine

* tell_mio_nine
[river mio]
「九時に、時計台の下で会う約束でした。
丘へ行くって、遥が言って。
僕は、行くと答えたんです」
-> tell_mio_didnt

* tell_mio_didnt
[river mio]
「でも、行かなかった。
嵐で、母に止められて。
窓から、時計台を見ていただけでした」
-> tell_mio_forgot

* tell_mio_forgot
[river mio]
「そのあと熱を出して、全部忘れました。
忘れて、十年も平気な顔をしてた。
……ごめんなさい」
-> mio_silent

* mio_silent
[river mio]
澪さんは、何も言わなかった。
川の音だけが、ふたりの間を流れていく。
長い、長い沈黙だった。
-> mio_so

* mio_so
[river mio]
「そう。あの子は、君を待ってたのね」
澪さんの声は、驚くほど静かだった。
「雨の中で、一人で」
-> mio_not_you

* mio_not_you
[river mio]
「でも、君は七歳だった。
嵐の夜に、七歳の子が出られるわけない。
お母さんが止めて、当たり前よ」
-> mio_me

* mio_me
[river mio]
「私は十五だった。
あの子を追いかけることも、できたのに。
悪いのは、私のほう」
-> not_your_fault

* not_your_fault
[river mio]
「そんなこと……」
言いかけた僕に、澪さんは首を振った。
「お互いさま、ってことにしない？」
-> mio_smile

* mio_smile
[river mio_tears]
澪さんは、泣きそうな顔で笑った。
「話してくれて、ありがとう。
十年分の答えを、一つもらった気がする」
-> both_river

* both_river
[river]
欄干の菊が、夜風に揺れる。
胸の痛みは、消えたわけじゃない。
でも、少しだけ息がしやすくなった。
-> station_told

# --- After the truth: at the station, Mio says it for him.

* station_told
[river mio]
川から離れて、線路沿いの道を歩く。
澪さんは、さっきより近くを歩いていた。
「駅にも寄りたいの。あの子が通った道よ」
-> platform_told

* platform_told
[station aoi_tears]
ホームのベンチに、葵が座っていた。
隣には、ランタンを提げた木島さん。
葵の目は、泣いたあとのように赤かった。
-> aoi_faces

* aoi_faces
[station aoi]
「……来たんだ」
葵は、僕と澪さんの顔を見比べた。
「二人とも、さっきと顔が違うね」
-> mio_says_it

* mio_says_it
[station mio]
「この子が、話してくれたの」
澪さんが、僕の背中にそっと手を当てた。
「あの夜、遥と約束していたのは、この子」
-> aoi_knew_it

* aoi_knew_it
[station aoi]
葵は、驚かなかった。
「……知ってた。遥くんから聞いてたの」
そう言って、唇をかんだ。
-> kijima_turns

* kijima_turns
[station attendant]
木島さんが、ゆっくり僕のほうを向いた。
「そうか。君が、あの子の友だちか」
ランタンの火が、小さく揺れた。
-> kijima_defends

* kijima_defends
[station attendant]
「あの子は、君を悪く言わなかったよ。
来られないんだ、あいつんち厳しいから。
そう言って、笑っていた」
-> kijima_climbed

* kijima_climbed
[station attendant]
「ランタンを持たせると、あの子は
丘への道を、一人で登っていった。
わしは、止められなかった」
-> told_tears

* told_tears
[station]
涙が、勝手にこぼれた。
澪さんも、葵も、何も言わなかった。
木島さんの灯りだけが、僕たちを照らす。
-> mio_climb

* mio_climb
[station mio]
「あの子が最後に見た景色を、見たいの。
今から、丘へ登ってみたい。
夜明けまで、とても待てそうにない」
-> aoi_with_us

* aoi_with_us
[station aoi]
「私も行く」
葵が立ち上がって、僕を見た。
「あんたも、来るよね」
-> kijima_leads

* kijima_leads
[station attendant]
「夜の丘道は危ない。わしが先に立とう」
木島さんが、ランタンを高く掲げる。
三人の顔が、橙色に照らされた。
-> pull_tower

* silent_mio
[river mio]
「……覚えていないんです。何も」
口から出たのは、そんな言葉だった。
嘘ではない。けれど、本当でもない。
-> mio_looks_long

* mio_looks_long
[river mio]
澪さんは、しばらく僕の目を見ていた。
何かを確かめるように、じっと。
それから、ふっと視線を外した。
-> mio_sorry_ask

* mio_sorry_ask
[river mio]
「そう。ごめんなさい、変なこと聞いて。
君は、まだ小さかったものね」
その優しさが、胸に刺さった。
-> mio_walks

* mio_walks
[river mio]
澪さんは、先に立って歩きだした。
濃紺のコートの背中が、少し遠い。
追いつこうとして、足が重くなる。
-> self_hate

* self_hate
[river]
どうして、言えなかったのだろう。
十年前も、僕は黙っていた。
そして今夜も、また黙った。
-> bridge_water

* bridge_water
[river]
欄干の下で、黒い水が渦を巻いている。
十年前、遥はこの水にのまれた。
僕が、時計台へ行かなかったせいで。
-> mio_stops

* mio_stops
[river mio]
橋を渡りきって、澪さんが足を止めた。
「ねえ。遥はね、泣き虫の友だちのこと、
本当に大好きだったのよ」
-> mio_knows

* mio_knows
[river mio]
「だから、もし、その子に会えたら、
怒ってないよって伝えたいの。
遥なら、きっとそう言うから」
-> heavy

* heavy
[river]
澪さんは、それきり前を向いた。
まるで、全部わかっているみたいに。
僕は、ポケットの中で拳を握った。
-> resolve

* resolve
[river]
言わなければいけない。
今じゃなくても、必ず。
この夜が終わる前に。
-> mio_waits

* mio_waits
[river mio]
「行きましょう。駅にも寄りたいの。
あの子が丘へ向かったなら、
駅の前を通ったはずだから」
-> to_station

* to_station
[river mio]
川から離れて、線路沿いの道を歩く。
駅の灯りが、闇の中にぽつんと見えた。
ランタンの、橙色の灯り。
-> platform_aoi

* platform_aoi
[station aoi_tears]
ホームのベンチに、葵が座っていた。
隣には、ランタンを提げた老人。
葵の目は、赤く腫れていた。
-> aoi_looks_up

* aoi_looks_up
[station aoi]
「……来たんだ」
葵は、袖で目をこすった。
「木島さんに、話を聞いてたところ」
-> kijima_mio

* kijima_mio
[station attendant]
老人が、ゆっくりと立ち上がった。
「水無瀬さんのところの、お姉さんだね」
帽子を取って、深く頭を下げる。
-> kijima_apology

* kijima_apology
[station attendant]
「あの夜、弟さんがここを通った。
丘へ行く道を、一人で登っていった。
わしは、止められなかった」
-> kijima_rain

* kijima_rain
[station attendant]
「あの夜の雨は、ひどかった。
ランタンの火が、何度も消えかけてね。
今でも、あの音を夢に見る」
-> kijima_lantern

* kijima_lantern
[station attendant]
「約束があるから、と言ってね。
せめてもと思って、ランタンを持たせた」
何度も人に話してきた、迷いのない声だった。
-> kijima_search

* kijima_search
[station attendant]
「嵐がひどくなって、十時ごろ、
わしも丘へ登って探した。
だが、展望台には誰もいなかった」
-> kijima_path

* kijima_path
[station attendant]
「丘の向こう側に、川へ下りる道がある。
そっちから帰ろうとしたんだろう。
月待橋を渡れば、家はすぐだからね」
-> mio_listens

* mio_listens
[station mio]
澪さんは、じっと丘のほうを見ていた。
「遥は、丘まで行けたんですね。
一人でも、ちゃんと」
-> kijima_yes

* kijima_yes
[station attendant_smile]
「ああ。きっと、たどり着いたよ。
あの子は、約束を守る子だった」
老人は、ランタンを少し高く掲げた。
-> kijima_light

* kijima_light
[station attendant]
「それからずっと、灯りをともしてきた。
あの子が下りてくるとき、迷わんように。
……年寄りの、ただの意地だがね」
-> aoi_quiet

* aoi_quiet
[station aoi]
葵は、膝の上で手を握りしめていた。
何か言いたそうに、唇が動く。
けれど、言葉にはならなかった。
-> aoi_whisper

* aoi_whisper
[station aoi_tears]
「……あとで、話したいことがあるの」
葵が、僕にだけ聞こえる声で言った。
今にも泣きだしそうな声だった。
-> hill_dark

* hill_dark
[station]
駅の裏から、丘への細い道が延びている。
あの上に、遥の埋めた箱がある。
十年前の、約束の続きが。
-> mio_now

* mio_now
[station mio]
「今から、登ってみたい」
澪さんが、静かに言った。
「夜明けまで、待てそうにないの」
-> aoi_too

* aoi_too
[station aoi]
「私も行く」
葵が、ベンチから立ち上がった。
「今、行かなきゃいけない気がする」
-> kijima_warns

* kijima_warns
[station attendant]
「夜の丘道は危ない。足元が見えんよ」
「灯りを、貸していただけませんか」
老人は、手元のランタンを見下ろした。
-> pull_tower

* pull_tower
[station]
そのとき、僕の耳の奥で声がした。
九時に、時計台の下で。
約束の場所は、丘じゃない。時計台だ。
-> decide_x

* decide_x
[station]
丘へ登れば、遥の箱がある。
けれど、僕が行くべき場所は、
十年前に行けなかった、あの場所だ。
-> choice 13: hill / tower

# --- With Aoi to the station.

* with_aoi
[cafe aoi_apron]
「葵、僕も行くよ」
そう言うと、葵は一瞬、困った顔をした。
それから、小さく「うん」とうなずいた。
-> mio_alone

* mio_alone
[cafe mio]
「じゃあ、私は一人で時雨堂へ。
あとで、どこかで会いましょう」
澪さんは、コートの襟を立てて出ていった。
-> aoi_walk

* aoi_walk
[arcade_lit aoi]
葵と並んで、商店街を歩く。
提灯には、今夜から灯が入っていた。
赤い光の下で、葵はずっと黙っている。
-> aoi_silent

* aoi_silent
[arcade_lit aoi]
いつもなら、うるさいくらい話すのに。
マフラーに顔をうずめて、
足元ばかり見ている。
-> aoi_cold_y

* aoi_cold_y
[arcade_lit aoi]
「……寒いね」
やっと出た葵の声は、かすれていた。
僕は、黙ってうなずいた。
-> aoi_rails

* aoi_rails
[station_lantern aoi]
線路沿いの道を抜けると、駅が見えた。
ホームの端で、ランタンが揺れている。
葵が、僕の袖をそっとつかんだ。
-> kijima_meets

* kijima_meets
[station attendant_glad]
「木島さん」
葵が呼ぶと、老人がこちらを向いた。
「おや……こもれびの、葵ちゃんかい」
-> kijima_grown

* kijima_grown
[station attendant_smile]
「大きくなったね。飴をせがんだ子が」
老人は目を細めて、僕のほうを向いた。
「君は、おとといも灯りを見上げていたね」
-> aoi_asks_kijima

* aoi_asks_kijima
[station aoi]
「木島さん。十年前の秋祭りの夜のこと、
遥くんのこと、聞かせてください」
葵の声は、かすかに震えていた。
-> kijima_sits

* kijima_sits
[station attendant]
老人は、古いベンチに腰を下ろした。
「警察にも、町の者にも、何度も話した。
だが、まだ誰にも話していないこともある」
-> kijima_that_night

* kijima_that_night
[station attendant]
「九時半ごろだったか。雨が強くなって、
浴衣の男の子が、ホームの脇に来た。
狐のお面を、頭の横につけてね」
-> kijima_fox

* kijima_fox
[station attendant]
「手には、大事そうにお菓子の缶を抱えて。
雨に濡れないように、袋にくるんでいた。
丘へ行く道に、入ろうとしていた」
-> kijima_tin

* kijima_tin
[station attendant]
「缶の中身は何だと聞いたら、
ないしょ、と笑っていた。
十年たったら教えてあげる、とね」
-> kijima_stop

* kijima_stop
[station attendant]
「丘の上に、宝物を埋めに行くと言う。
友だちと約束したんだ、と。
……この先は、誰にも話していない」
-> aoi_alone_q

* aoi_alone_q
[station aoi]
「遥くんは……一人、でしたか」
「一人だった。時計台で待っていたが、
友だちは来なかった、と言っていた」
-> hit

* hit
[station]
その言葉が、胸に突き刺さった。
時計台で待っていた。
友だちは、来なかった。
-> kijima_lantern_y

* kijima_lantern_y
[station attendant]
「それでも、あの子は笑っていたよ。
来られないんだよ、あいつんち厳しいから。
そう言って、友だちをかばっていた」
-> kijima_search_y

* kijima_search_y
[station attendant]
「ランタンを持たせて、見送った。
小さな灯りが、丘道を登っていくのを、
わしはここから、ずっと見ていた」
-> kijima_other_path

* kijima_other_path
[station attendant]
「九時四十分。時計台に雷が落ちた。
まぶしさに目を閉じて、開けたとき、
丘の灯りは、もう見えなかった」
-> kijima_river

* kijima_river
[station attendant]
「それが、わしの見た最後だ。
見えなくなっただけだと、言い聞かせた。
……十年、ずっと言い聞かせてきた」
-> kijima_quit

* kijima_quit
[station attendant]
「あのランタンは、戻ってこなかった。
これは、その片割れでね。
二つで一組の、古い駅のランタンだ」
-> kijima_light_y

* kijima_light_y
[station attendant]
老人は、ランタンを膝に載せた。
「片方が帰り道を照らしているなら、
もう片方は、ここで灯っていないとな」
-> aoi_cries

* aoi_cries
[station aoi_tears]
葵は、両手で顔を覆っていた。
肩が、小刻みに震えている。
「ごめんなさい」と、小さな声がした。
-> kijima_gentle

* kijima_gentle
[station attendant_glad]
「葵ちゃんが、謝ることはないよ」
老人は、葵の頭にそっと手を置いた。
「誰も、悪くなんかないんだ」
-> kijima_go

* kijima_go
[station attendant]
「さあ、もう遅い。
お前さんたちは、帰りなさい。
わしは、もう少しここにいるから」
-> leave_station

* leave_station
[station aoi_tears]
駅を出ても、葵は泣きやまなかった。
僕は、その背中に手を当てた。
小さな背中だった。昔と同じように。
-> shrine_way

# --- By the shrine, Aoi's secret.

* shrine_way
[shrine aoi]
帰り道、神社の前で葵が足を止めた。
石灯籠の火が、鳥居を照らしている。
「ちょっとだけ、寄っていい？」
-> aoi_here

* aoi_here
[shrine aoi]
境内の石段に、葵は腰を下ろした。
「ここでね、遥くんに会ったの。
あの夜の、九時ちょっと前」
-> aoi_met

* aoi_met
[shrine aoi]
「遥くんが、お菓子の缶を抱えてて。
あいつと、九時に時計台で待ち合わせて、
丘に宝物を埋めに行くんだって」
-> aoi_invited

* aoi_invited
[shrine aoi]
「葵も来る？って、言ってくれたの。
でも、二人で決めてたのが悔しくて。
仲間はずれにされた気がして」
-> aoi_said

* aoi_said
[shrine aoi_tears]
「勝手にすれば、って言っちゃった。
遥くん、ちょっと困った顔で笑って、
そのまま走っていった」
-> aoi_last

* aoi_last
[shrine aoi]
「それが、遥くんを見た最後。
下駄の音が、石段を下りていって、
すぐに雨の音で聞こえなくなった」
-> aoi_never_told

* aoi_never_told
[shrine aoi]
「遥くんがいなくなって、大人たちが
みんなで川を探してるとき、
私、丘のことを言えなかった」
-> aoi_why_not

* aoi_why_not
[shrine aoi_tears]
「言ったら、叱られると思った。
止めなかったこと、知ってたこと。
七歳の私は、それが怖かったの」
-> aoi_ten

* aoi_ten
[shrine aoi]
「十年、誰にも言えなかった。
木島さんが丘の話をしても、
私は黙ってた。ずるいよね」
-> aoi_look

* aoi_look
[shrine aoi_tears]
葵は、涙でぐしゃぐしゃの顔を上げた。
「ねえ。あんたは、覚えてるの？
遥くんとの、九時の約束」
-> aoi_wait

* aoi_wait
[shrine aoi_side]
石灯籠の火が、ぱちりとはぜる。
葵は、僕の答えを待っていた。
十年分の勇気を、振りしぼった顔で。
-> choice 6: tell_aoi / silent_aoi

* tell_aoi
[shrine aoi_surprised]
「……覚えてる。いや、思い出したんだ」
声が、自分のものじゃないみたいだった。
葵が、息をのむ。
-> tell_aoi_promise

* tell_aoi_promise
[shrine aoi]
「九時に、時計台の下で。
遥とそう約束したのは、僕だ。
なのに、僕は行かなかった」
-> tell_aoi_window

* tell_aoi_window
[shrine aoi]
「嵐で、母さんに止められて、
窓から時計台を見てただけだった。
泣いてただけで、何もしなかった」
-> tell_aoi_forgot

* tell_aoi_forgot
[shrine aoi]
「それで熱を出して、全部忘れた。
十年、忘れたまま笑ってたんだ。
遥が、待ってたのに」
-> aoi_knew

* aoi_knew
[shrine aoi]
「……知ってたよ」
葵が、ぽつりと言った。
「遥くん、あいつとの約束って言ってた」
-> aoi_not_fault

* aoi_not_fault
[shrine aoi]
「七歳の子が、嵐の夜に一人で
出ていけるわけないじゃない。
あんたのせいなんかじゃないよ」
-> aoi_me_too

* aoi_me_too
[shrine aoi]
「それを言うなら、私のせいでもある。
遥くんを、止めなかった。
大人に、言わなかった」
-> kijima_said

* kijima_said
[shrine aoi]
「でも、木島さんが言ってたよね。
誰も、悪くなんかないって。
……信じて、いいのかな」
-> aoi_both

* aoi_both
[shrine aoi]
僕たちは、しばらく黙って座っていた。
十年分の秘密を、ふたりで抱えて。
重いのに、少しだけ軽かった。
-> aoi_thanks

* aoi_thanks
[shrine aoi_smile]
「話してくれて、ありがと」
葵は、鼻をすすって笑った。
「あんたが忘れてて、ずっと寂しかった」
-> aoi_stand

* aoi_stand
[shrine aoi]
「行こう。澪さんのところへ。
澪さんにも、話さなきゃ」
葵が差し出した手を、僕はつかんだ。
-> hands

# --- After the truth: at the bookshop he says it to Mio himself.

* hands
[arcade_lit aoi_glad]
手をつないだまま、商店街へ戻る。
「……いつまでつないでるの」
「葵が離さないからだろ」
-> shop_told

* shop_told
[bookshop mio]
時雨堂の帳場の前に、澪さんがいた。
主人は、星の図鑑を抱えてうつむいている。
「ちょうどよかった。今、全部聞いたの」
-> mio_relays

* mio_relays
[bookshop mio]
「この封筒を十年預かっていたのは、
時雨堂さんだった。あの子の、
十年後の手紙だったのよ」
-> owner_kept_told

* owner_kept_told
[bookshop owner]
「祭りの日の昼に、あの子から預かった。
十年たったら、ポストに入れてくれと。
……すぐに渡せなくて、すまなかった」
-> owner_door_told

* owner_door_told
[bookshop owner]
「渡せば、あの子はもう帰らないと
認めることになる。そう思うと、
十年、あの家の戸を叩けなかった」
-> owner_friend_told

* owner_friend_told
[bookshop owner]
「あの日、あの子は言っていた。
今夜、いちばんの友だちと、
丘に宝物を埋めに行くんだと」
-> aoi_nudges

* aoi_nudges
[bookshop aoi]
葵が、僕の袖を引いた。
言いなよ、と目が言っている。
僕は、一歩前に出た。
-> confess_shop

* confess_shop
[bookshop]
「その友だちは、僕です」
声は、思ったより落ち着いていた。
「九時に、時計台の下で。行けなかった」
-> mio_still

* mio_still
[bookshop mio]
澪さんは、しばらく僕を見つめていた。
それから、長く息を吐く。
「……そう。君だったのね」
-> mio_no_blame_shop

* mio_no_blame_shop
[bookshop mio_glad]
「七歳の子に、嵐の夜は越えられないわ。
あの子も、きっとわかってた。
話してくれて、ありがとう」
-> owner_wipes

* owner_wipes
[bookshop owner_tears]
主人が、眼鏡を外して目をぬぐった。
「十年分の答えが、一晩でそろったね」
柱時計が、こちこちと鳴っている。
-> mio_to_hill

* mio_to_hill
[bookshop mio]
「私、今から丘へ行きたい。
駅の木島さんに、灯りを借りて。
あの子の箱を、この手で確かめたいの」
-> kijima_shop

* pull_told
[bookshop]
けれど、僕の胸の中で声がした。
九時に、時計台の下で。
十年前の約束の場所は、あそこだ。
-> decide_y

* silent_aoi
[shrine aoi]
「……覚えてない」
やっと出たのは、そんな言葉だった。
葵の目が、ゆっくりと伏せられる。
-> aoi_so

* aoi_so
[shrine aoi]
「そっか」
責めるでもなく、葵はそれだけ言った。
その声が、いちばん痛かった。
-> aoi_ok

* aoi_ok
[shrine aoi]
「いいよ。言いたくなったらで。
私だって、十年かかったんだもん。
あんたにも、時間がいるよね」
-> aoi_stars

* aoi_stars
[shrine aoi]
葵は、杉の梢の向こうの空を見上げた。
「遥くんなら、星の名前がわかるのに」
杉の梢の上で、星が冷たく光っている。
-> inside

* inside
[shrine]
違う。時間なんか、いらない。
僕は、もう思い出しかけている。
それを言葉にするのが、怖いだけだ。
-> aoi_lantern

* aoi_lantern
[shrine aoi]
葵は、石灯籠の火を見つめていた。
「遥くん、最後に笑ってたんだ。
困ったみたいに、でも優しく」
-> aoi_smile

* aoi_smile
[shrine aoi_smile]
「あの笑い方、あんたに似てた。
二人とも、怒られるとああやって笑うの。
……ずるいよね、男の子って」
-> smile_back

* smile_back
[shrine]
葵につられて、僕も少し笑った。
その笑い方が、遥に似ていると言う。
胸の奥が、きしきしと痛む。
-> owe

* owe
[shrine]
十年前、僕は約束を破った。
そして今夜、葵の勇気にも応えなかった。
これで、二度目だ。
-> resolve_y

* resolve_y
[shrine]
三度目は、ない。
この夜が明ける前に、必ず話そう。
遥に、葵に、澪さんに。
-> aoi_up

* aoi_up
[shrine aoi]
「行こ。澪さん、時雨堂にいるはず」
葵が立ち上がって、スカートを払う。
その横顔は、もう泣いていなかった。
-> to_bookshop

# --- The bookshop, where Mio has found the one who kept the letter.

* to_bookshop
[arcade_lit aoi]
神社から商店街へ、早足で戻る。
提灯の灯りが、夜風にゆらゆら揺れる。
時雨堂には、まだ灯りがついていた。
-> shop_voices

* shop_voices
[bookshop]
戸を開けると、鈴の音がした。
帳場の前に、澪さんが立っている。
その向かいで、主人がうつむいていた。
-> mio_turns_y

* mio_turns_y
[bookshop mio]
「ちょうどよかった」
澪さんが、振り向いて言った。
「時雨堂さんが、全部話してくれるって」
-> owner_begins

* owner_begins
[bookshop owner]
主人は、僕たちの顔を順に見た。
それから、観念したように息を吐く。
「……あの封筒を出したのは、わしだ」
-> owner_afternoon

* owner_afternoon
[bookshop owner]
「秋祭りの日の昼過ぎに、遥くんが来た。
封筒には、もう切手が貼ってあってね。
お小遣いで買ったんだと、胸を張って」
-> owner_ask_y

* owner_ask_y
[bookshop owner]
「十年たったら、ポストに入れてほしい。
お姉ちゃんに届くように、と言われた。
十年後の手紙だ、とね」
-> owner_pinky

* owner_pinky
[bookshop owner]
「子どもの思いつきだと思って、
笑って引き受けたよ。指切りまでして。
早く出したら、願いが消えるんだそうだ」
-> owner_coins_y

* owner_coins_y
[bookshop owner]
「手間賃だと言って、十円玉を三枚、
帳場に置いていった。
まだ、この引き出しに入っているよ」
-> owner_kept_y

* owner_kept_y
[bookshop owner]
主人は、棚から古い星の図鑑を抜いた。
「この本に、十年挟んでおいた。
あの子の、いちばん好きだった本に」
-> owner_could_not

* owner_could_not
[bookshop owner]
「あの子がいなくなってから、何度も
ご家族に渡そうと思った。
けれど、どうしてもできなかった」
-> owner_waiting

* owner_waiting
[bookshop owner]
「渡せば、あの子はもう戻らないと
認めることになる気がしてね。
十年たてば、取りに来る気がしたんだ」
-> owner_tower_y

* owner_tower_y
[bookshop owner]
「時計台が直ると聞いて、気がついた。
今年が、その十年目だと。
足りない切手を足して、ポストに入れた」
-> owner_sorry_y

* owner_sorry_y
[bookshop owner]
「遅すぎたし、勝手すぎた。
澪ちゃんにも、ご両親にも、
本当に、すまないことをした」
-> mio_face_y

* mio_face_y
[bookshop mio_tears]
澪さんは、唇をかんで聞いていた。
目のふちが、赤くなっている。
けれど、その声は静かだった。
-> mio_thanks_y

* mio_thanks_y
[bookshop mio_tears]
「怒っていいのか、泣いていいのか、
わからないの。でも、一つだけ。
約束を守ってくれて、ありがとう」
-> owner_bows_y

* owner_bows_y
[bookshop owner]
主人は、何も言わずに頭を下げた。
白髪の頭が、ランプの光に照らされる。
柱時計が、こちこちと時を刻んでいた。
-> aoi_to_owner

* aoi_to_owner
[bookshop aoi]
「おじいさん。私も、ずっと黙ってたの」
葵が、一歩前に出た。
「遥くんが丘へ行くって、知ってたのに」
-> owner_to_aoi

* owner_to_aoi
[bookshop owner]
主人は、葵を見て、ゆっくり首を振った。
「そうかい。……つらかったね」
葵の目から、また涙がこぼれた。
-> owner_box

* owner_box
[bookshop owner]
「それと、あの日、あの子は言っていた。
今夜、友だちと丘に宝物を埋めに行く。
十年たったら、みんなで開けるんだ、と」
-> aoi_box

* aoi_box
[bookshop aoi]
「お菓子の缶……」
葵が、小さくつぶやいた。
あの夜、遥が抱えていた缶だ。
-> mio_hill_y

* mio_hill_y
[bookshop mio]
「丘の上の展望台。あの手紙の通りね。
あの子は、ちゃんと埋めたのかしら。
嵐の中で、一人で」
-> owner_friend_y

* owner_friend_y
[bookshop owner]
「友だちというのは、川向こうの子だ。
いちばんの友だちだと、言っていたよ」
主人の目が、まっすぐ僕に向けられた。
-> eyes_on_me

* eyes_on_me
[bookshop]
葵も、澪さんも、僕を見ていた。
柱時計の音が、やけに大きく響く。
九時に、時計台の下で。
-> mio_go_hill

* mio_go_hill
[bookshop mio]
「私、今から丘へ行きたい。
駅の木島さんに、灯りを借りて。
夜明けまで、とても待てない」
-> kijima_shop

# --- Kijima comes to the shop; the owner stays behind.

* kijima_shop
[bookshop attendant]
そのとき、戸の鈴がちりんと鳴った。
ランタンを提げた、木島さんだった。
「泣いて帰った葵ちゃんが、気になってね」
-> kijima_hears

* kijima_hears
[bookshop attendant_glad]
丘へ登りたい、と澪さんが言うと、
木島さんは黙って、ランタンを掲げた。
「灯りは貸せんが、道案内ならできる」
-> owner_stays

* owner_stays
[bookshop owner_glad]
「わしは、ここで待っているよ。
この足では、夜の丘は登れん」
主人は、帳場の脇の杖に手を置いた。
-> pull_told

* decide_y
[bookshop]
丘か。それとも、時計台か。
今夜、僕が向かうべきなのは――
-> choice 14: tower / hill

# --- Alone at the clock tower: the whole memory, and Haruka.

* tower
[square]
「ごめん。少しだけ、一人にしてくれ」
みんなにそう言って、僕は走りだした。
背中で、葵が僕を呼ぶ声がした。
-> tower_night

* tower_night
[square]
時計台の広場は、今夜も静かだった。
修理の足場が、月明かりに白く浮かぶ。
文字盤の針は、九時四十分のまま。
-> tower_spot

* tower_spot
[square]
僕は、時計台の真下に立った。
十年前、遥が立っていたはずの場所。
石畳の冷たさが、靴の底から伝わる。
-> tower_eyes

* tower_eyes
[square]
目を閉じる。
お囃子の音が、遠くから聞こえてくる。
あの日の昼の、神社の境内。
-> memory_tin

* memory_tin
[memory_noon]
「宝物、埋めに行こうぜ」
遥が、お菓子の缶を振って笑っていた。
中で、何かがからからと鳴った。
-> memory_secret

* memory_secret
[memory_noon]
「九時に、時計台の下でな。
葵には内緒だぞ。あとで驚かせるんだ。
あいつの分も、ちゃんと入れてあるから」
-> memory_nod

* memory_nod
[memory_noon]
僕は、大きくうなずいた。
夜に家を抜け出すなんて、初めてだった。
胸がどきどきして、眠れそうになかった。
-> memory_sky

* memory_sky
[memory_storm]
夕方、空が急に暗くなった。
ラジオが、嵐が来ると繰り返している。
お祭りは、途中で中止になった。
-> memory_window

* memory_window
[memory_storm]
嵐の玄関で、僕の腕をつかんだ母の手。
雨の向こうで、九時を過ぎていく針。
夢で見たのは、本当にあったことだ。
-> memory_mother

* memory_mother
[memory_storm]
母に、約束のことは言えなかった。
言えば、遥まで叱られると思ったから。
僕は、窓の前で泣くことしかできなかった。
-> memory_flash

* memory_flash
[memory_lightning]
九時四十分。
真っ白な光が、空を引き裂いた。
時計台に、雷が落ちたのだ。
-> memory_stop

* memory_stop
[memory_lightning]
地響きのような音のあと、
時計台の針は、ぴたりと止まった。
僕は、その場で気を失った。
-> memory_wake

* memory_wake
[square]
目が覚めたのは、三日後だった。
熱にうなされている間に、
遥は、いなくなっていた。
-> memory_silence

* memory_silence
[square]
大人たちは、僕に何も言わなかった。
僕も、何も聞かなかった。
聞いたら、全部本当になる気がして。
-> memory_forgot

* memory_forgot
[square]
そうして僕は、忘れたのだ。
約束も、遥の顔も、あの夜の窓も。
忘れなければ、息ができなかったから。
-> tower_tears

* tower_tears
[square]
目を開けると、涙が頬を流れていた。
時計台は、黙ってそこに立っている。
十年間、ずっとこうして。
-> boy_behind

* boy_behind
[square boy_glad]
「――やっと、来たね」
すぐ後ろで、声がした。
振り向くと、浴衣の男の子――遥が、いた。
-> boy_is_haruka

* boy_is_haruka
[square boy_glad]
狐のお面を、頭の横にかけて。
素足に下駄。裾の濡れた紺の浴衣。
一つ年上の、あの頃のままの遥。
-> boy_late

* boy_late
[square boy_smile]
「遅いよ。十年も待たせてさ」
遥は、口をとがらせて笑った。
あの頃と、少しも変わらない笑顔で。
-> sorry

* sorry
[square boy]
「ごめん」
声が、うまく出なかった。
「ごめん、遥。行けなくて、ごめん」
-> boy_window

* boy_window
[square boy_glad]
「知ってるよ。窓のとこで、泣いてたろ」
遥は、広場の向こうを指さした。
「ここから、お前の家の窓が見えるんだ」
-> my_window

* my_window
[square]
振り返ると、広場の向こうに、
僕の家の二階の窓が、小さく見えた。
あの夜、遥もあの窓を見ていたのか。
-> boy_not_angry

* boy_not_angry
[square boy_glad]
「怒ってないよ。最初から」
遥は、下駄の先で石畳を蹴った。
「来られないのは、わかってたもん」
-> boy_note

* boy_note
[square boy_glad]
「だからさ、一人で埋めてきた。
箱の中に、手紙も足しといたよ。
お前が、気にしないように」
-> boy_request

* boy_request
[square boy]
「ねえ、お願いがあるんだ」
遥は、少し真面目な顔になった。
「箱、みんなで開けて。夜が明けたら」
-> boy_messages

* boy_messages
[square boy]
「お姉ちゃんに、もう怒ってないって。
葵に、内緒にしてごめんって。
伝えてくれる？」
-> boy_thanks

* boy_thanks
[square boy_glad]
「駅のおじさんに、灯りをありがとう。
時雨堂のじいちゃんに、約束を
守ってくれてありがとう、って」
-> say_it

* say_it
[square boy_smile]
「自分で言えよ」
泣きながら言うと、遥は笑った。
「言えないから、頼んでるんだろ」
-> wind

* wind
[square boy]
夜風が、広場を吹き抜けた。
足場の青いシートが、大きくはためく。
遥の輪郭が、少しずつ透けていく。
-> boy_dawn

* boy_dawn
[square boy_smile]
「待って、遥！」
「夜明けに、丘で。今度こそ、約束な」
遥は、空を指さして笑った。
-> boy_vanish

* boy_vanish
[square]
風がやむと、そこには誰もいなかった。
石畳の上に、小さな水たまりが一つ。
星が、その中で揺れていた。
-> aoi_finds

* aoi_finds
[square aoi]
「……いた！」
息を切らして、葵が広場に駆けこんだ。
そのうしろに、澪さんの姿も見える。
-> mio_worried

* mio_worried
[square mio]
「急に走っていくから、心配したのよ」
澪さんが、僕の顔を見て言葉を止めた。
「……泣いてたの？」
-> tell_all

* tell_all
[square mio]
僕は、今ここで会った男の子の話をした。
遥が頼んでいった言葉を、一つずつ。
声が震えて、何度も途切れた。
-> believe

* believe
[square aoi]
葵は、口元を押さえて聞いていた。
澪さんは、時計台を見上げたまま、
一度も、僕の話を疑わなかった。
-> mio_like_him

* mio_like_him
[square mio_smile]
「遥らしいわ。人の心配ばかりして」
澪さんは、目元をぬぐって笑った。
「約束なら、守らないとね」
-> meet_at_four

* meet_at_four
[square aoi]
「夜明け前、四時に、ここに集合ね」
葵が、赤い目で言った。
「木島さんにも、頼んでみる」
-> home_again

# --- Up the hill in the dark.

* hill
[path attendant]
駅の裏手から、丘への細い道を登る。
先頭は、ランタンを提げた木島さんだ。
「足元だけ見て、ついてきなさい」
-> hill_line

* hill_line
[path]
後ろに澪さん、葵、最後に僕。
足元の石が、露に濡れて光っている。
誰も、ほとんど口をきかなかった。
-> lookout

* lookout
[hill]
杉林を抜けると、急に視界が開けた。
丘の上の展望台だ。
冷たい風が、正面から吹きつけてくる。
-> town_below

* town_below
[hill]
眼下に、町の灯りが広がっていた。
提灯の赤い列。銀色に光る川。
その真ん中に、小さな時計台。
-> mio_view

* mio_view
[hill mio_glad]
「きれい……」
澪さんが、手すりにもたれてつぶやいた。
「遥は、これを見せたかったのね」
-> old_post

* old_post
[hill attendant]
「手すりは、何度か付け替えられた。
だが、いちばん端の石の柱だけは、
昔のままだよ」
-> post_root

* post_root
[hill]
展望台の端に、苔むした石の柱がある。
その根元を、ランタンが照らした。
十年分の落ち葉が、厚く積もっている。
-> dig

* dig
[hill aoi]
葵が、しゃがんで落ち葉をどけはじめた。
僕も、澪さんも、手で土をかく。
指先が、すぐに冷たくしびれた。
-> hard

* hard
[hill aoi]
「固い……。木の根っこばっかり」
葵が、泥だらけの手を見つめる。
ランタンの光は、あまりに小さかった。
-> nothing_found

* nothing_found
[hill]
どこを掘っても、缶は出てこない。
柱の右か、左か。深さもわからない。
十年の間に、土は形を変えている。
-> mio_doubt

* mio_doubt
[hill mio]
澪さんが、手を止めて立ち上がった。
「……本当に、ここなのかしら」
その声が、夜風にかすれる。
-> look_down

* look_down
[hill]
僕は、手すりの向こうを見下ろした。
時計台の文字盤が、街灯に白く見える。
その向こうに、僕の家の屋根。
-> house_light

* house_light
[hill]
二階の窓に、小さな灯りがともっている。
母が、僕の部屋の明かりをつけたのだ。
あの窓から、十年前――
-> unravel

* unravel
[hill]
頭の奥で、何かがほどけた。
雨の音。お囃子。窓ガラスの冷たさ。
記憶が、一度にあふれ出してくる。
-> recall_noon

* recall_noon
[memory_noon]
あの日の昼、神社で遥が言った。
「宝物、埋めに行こう。九時に時計台な。
葵には内緒。あとで驚かせるんだ」
-> recall_window

* recall_window
[memory_storm]
嵐の夜、母に止められた玄関。
雨にかすむ時計台を見ていた、あの窓。
夢で見たのは、本当にあったことだ。
-> recall_flash

* recall_flash
[memory_lightning]
九時四十分、白い光が空を裂いた。
時計台の針が止まり、僕は倒れた。
目覚めたとき、遥はもういなかった。
-> kneel

* kneel
[hill]
気がつくと、その場に膝をついていた。
冷たい土が、ズボンにしみてくる。
涙が、ぽたぽたと落ち葉を打った。
-> aoi_runs

* aoi_runs
[hill aoi_surprised]
「ちょっと、どうしたの！」
葵が駆け寄って、僕の肩をつかんだ。
澪さんも、すぐそばにしゃがみこむ。
-> tell_hill

* tell_hill
[hill mio]
僕は、よみがえったことを話した。
昼の神社で、遥と決めた二人だけの計画。
葵を驚かせる、宝物の箱のこと。
-> mio_hand

* mio_hand
[hill mio]
澪さんは、僕の手を取った。
泥だらけの、震える手を。
「もう、一人で抱えなくていいのよ」
-> aoi_surprise

* aoi_surprise
[hill aoi_tears]
「私を、驚かせるつもりだったんだ」
葵が、泣き笑いの顔で言った。
「遥くんの、ばか」
-> thunder

* thunder
[hill attendant]
遠くで、雷が低く鳴った。
木島さんが、西の空を見上げる。
「いかん。雨が来るぞ」
-> rain

* rain
[hill_rain]
ぽつり、と冷たいしずくが頬に落ちた。
見る間に、雨粒が落ち葉を叩きはじめる。
ランタンの火が、大きく揺れた。
-> kijima_down

* kijima_down
[hill_rain attendant]
「今夜はここまでだ。下りよう。
雨の丘道は、誰にとっても危ない。
……もう、誰も失いたくない」
-> mio_post

* mio_post
[hill_rain mio]
澪さんは、石の柱に手を当てた。
「ごめんね、遥。もう少し待ってて」
その声は、雨の音にまぎれた。
-> wind_voice

* wind_voice
[hill_rain]
坂を下りかけたとき、風の中で声がした。
「――夜が明けたら、また来て」
振り向いても、暗い展望台があるだけ。
-> aoi_heard

* aoi_heard
[hill_rain aoi_surprised]
「……今、何か言った？」
葵が、不思議そうに僕を見た。
僕は、首を横に振った。
-> station_rain

* station_rain
[station_rain attendant]
駅に下りたときには、雨は本降りだった。
木島さんが、ホームの屋根の下で言う。
「夜明けには、雨も上がるだろう」
-> mio_dawn

* mio_dawn
[station_rain mio_glad]
「夜明けに、もう一度」
澪さんが、濡れた髪をかき上げた。
「今度は、ちゃんと明るいところで」
-> aoi_four

* aoi_four
[station_rain aoi_smile]
「四時に、時計台の広場に集合ね」
葵が、ずぶ濡れのまま笑った。
「シャベル、お店から持ってくる」
-> kijima_comes

* kijima_comes
[station_rain attendant_glad]
「わしも行こう。灯りの番だからね」
木島さんは、ランタンの火を小さくした。
「十年前の続きを、見届けたい」
-> run_home

* run_home
[station_rain]
雨の中を、それぞれの家へ走った。
振り返ると、ホームの灯りが、
雨ににじんで揺れていた。
-> rain_stops

* rain_stops
[arcade_lit]
商店街を抜けるころには、雨は上がっていた。
雲の切れ間から、丸い月がのぞいている。
濡れた路面に、提灯の赤が揺れた。
-> home_again

# --- Home, before dawn.

* home_again
[room]
家に帰ると、母が台所で待っていた。
「遅かったのね。……何かあったの？」
僕の顔を見て、母は言葉をのみこんだ。
-> thank_mother

* thank_mother
[room]
「母さん。十年前の秋祭りの夜、
僕を止めてくれて、ありがとう」
母は、驚いた顔で僕を見つめた。
-> mother_knew

* mother_knew
[room]
「あの夜、あんたは窓の前で泣いてた。
行かなきゃ、行かなきゃって。
母さん、ずっと気になってたのよ」
-> open_window

* open_window
[room]
部屋に戻って、窓を開けた。
冷たい夜気が、部屋に流れこむ。
遠くに、時計台の影が見える。
-> not_afraid

* not_afraid
[room]
九時四十分。止まったままの針。
でも、もう怖くはなかった。
あの針が動きだす朝は、すぐそこだ。
-> alarm

* alarm
[room]
机の上に、目覚まし時計を置く。
三時半。
きっと、鳴る前に目が覚めるだろう。
-> sleepless

* sleepless
[room]
布団に入っても、眠れなかった。
遥の笑い声が、耳の奥に残っている。
泣き虫の、いちばんの友だち。
-> this_time

* this_time
[room]
遥。
今度こそ、行くよ。
十年遅れの、約束の場所へ。
-> shooting_star

* shooting_star
[room]
窓の外で、星がひとつ流れた。
東の空は、まだ真っ暗だった。
夜明けまで、あと少し。
-> fin

# The last words stand on the scene before the save question.
* fin
[room]
-> end
