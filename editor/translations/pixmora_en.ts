<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="ru_RU">
<context>
    <name>FileOps</name>
    <message>
        <source>Нет доступа к файлу %1: доступ запрещён</source>
        <translation>Cannot open %1: permission denied</translation>
    </message>
    <message>
        <source>Файл не найден: %1</source>
        <translation>File not found: %1</translation>
    </message>
</context>
<context>
    <name>IconFileProperties</name>
    <message>
        <source>Свойства файла иконки не прочитаны: %1</source>
        <translation>The icon file&apos;s properties could not be read: %1</translation>
    </message>
    <message>
        <source>Это файл иконки в виде ресурса (Series 60 2nd Edition FP2 и новее): его свойства хранятся в скомпилированном ресурсе, который редактор не собирает заново. Картинки в нём меняются, как обычно.</source>
        <translation>This is a resource-based icon file (Series 60 2nd Edition FP2 and later): its properties are kept in a compiled resource, which the editor does not build again. Its pictures are changed as usual.</translation>
    </message>
    <message>
        <source>У видов этого файла иконки свои, а редактор показывает только иконки приложения: свойства только для чтения, чтобы иконки видов сохранились.</source>
        <translation>The views of this file have icons of their own, and the editor shows only the application&apos;s icons: the properties are read-only, so that the views&apos; icons are kept.</translation>
    </message>
</context>
<context>
    <name>IconPropertiesDialog</name>
    <message>
        <source>Не встраивается</source>
        <translation>Not embeddable</translation>
    </message>
    <message>
        <source>Встраивается</source>
        <translation>Embeddable</translation>
    </message>
    <message>
        <source>Только встроенным</source>
        <translation>Embedded only</translation>
    </message>
    <message>
        <source>Встраивается в интерфейс или работает отдельно</source>
        <translation>Embeddable in a UI or standalone</translation>
    </message>
    <message>
        <source>Только встроенным в интерфейс</source>
        <translation>Embedded in a UI only</translation>
    </message>
    <message>
        <source>Высокий</source>
        <translation>High</translation>
    </message>
    <message>
        <source>Обычный</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Низкий</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>Последний выбор</source>
        <translation>Last resort</translation>
    </message>
</context>
<context>
    <name>ListingParser</name>
    <message>
        <source>В списке bmconv нет строки «%1» или «%2»</source>
        <translation>The bmconv listing has no line &quot;%1&quot; or &quot;%2&quot;</translation>
    </message>
    <message>
        <source>Список bmconv объявляет %1 картинок, но не описывает их</source>
        <translation>The bmconv listing announces %1 pictures but does not describe them</translation>
    </message>
    <message>
        <source>Список bmconv не описывает картинку %1</source>
        <translation>The bmconv listing does not describe picture %1</translation>
    </message>
    <message>
        <source>В описании картинки %1 нет размера</source>
        <translation>The description of picture %1 has no size</translation>
    </message>
    <message>
        <source>В описании картинки %1 нет битности</source>
        <translation>The description of picture %1 has no colour depth</translation>
    </message>
</context>
<context>
    <name>MaskMaker</name>
    <message>
        <source> Сглаживаемых краев = %1</source>
        <translation> Edges to smooth = %1</translation>
    </message>
    <message>
        <source>Не сглаживать края маски</source>
        <translation>No edge smoothing</translation>
    </message>
</context>
<context>
    <name>NewIconFile</name>
    <message>
        <source>Series 60, панель контекста</source>
        <translation>Series 60, context pane</translation>
    </message>
    <message>
        <source>Series 60, список</source>
        <translation>Series 60, list</translation>
    </message>
    <message>
        <source>EPOC, малая</source>
        <translation>EPOC, small</translation>
    </message>
    <message>
        <source>EPOC, средняя</source>
        <translation>EPOC, medium</translation>
    </message>
    <message>
        <source>EPOC, большая</source>
        <translation>EPOC, large</translation>
    </message>
    <message>
        <source>Укажите UID приложения: от одной до восьми шестнадцатеричных цифр, не ноль</source>
        <translation>Give the application&apos;s UID: one to eight hex digits, not zero</translation>
    </message>
    <message>
        <source>Языка с кодом %1 нет</source>
        <translation>There is no language with code %1</translation>
    </message>
    <message>
        <source>Размер иконки — от %1 до %2 точек по каждой стороне</source>
        <translation>An icon is %1 to %2 pixels on each side</translation>
    </message>
</context>
<context>
    <name>PairImages</name>
    <message>
        <source>Нет картинки для маски</source>
        <translation>No picture for the mask</translation>
    </message>
    <message>
        <source>Размер маски %1 х %2 не равен размеру картинки %3 х %4</source>
        <translation>The mask size %1 x %2 differs from the picture size %3 x %4</translation>
    </message>
</context>
<context>
    <name>PictureFiles</name>
    <message>
        <source>Не удалось прочитать рисунок «%1»: %2</source>
        <translation>Could not read the image &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Нет рисунка для записи в файл %1</source>
        <translation>No image to write to %1</translation>
    </message>
    <message>
        <source>Не удалось создать файл %1: %2</source>
        <translation>Could not create %1: %2</translation>
    </message>
    <message>
        <source>Не удалось записать файл %1: %2</source>
        <translation>Could not write %1: %2</translation>
    </message>
    <message>
        <source>Не удалось открыть файл %1: %2</source>
        <translation>Could not open %1: %2</translation>
    </message>
    <message>
        <source>Файл %1 не является рисунком BMP</source>
        <translation>%1 is not a BMP image</translation>
    </message>
    <message>
        <source>Файл %1 не является правильным рисунком BMP (%2)</source>
        <translation>%1 is not a valid BMP image (%2)</translation>
    </message>
    <message>
        <source>это не BMP</source>
        <translation>it is not a BMP file</translation>
    </message>
</context>
<context>
    <name>PngExport</name>
    <message>
        <source>Пара %1 (%2): %3</source>
        <translation>Pair %1 (%2): %3</translation>
    </message>
    <message>
        <source>нет картинки</source>
        <translation>no picture</translation>
    </message>
    <message>
        <source>Не удалось записать файл %1: %2</source>
        <translation>Could not write %1: %2</translation>
    </message>
    <message>
        <source>Нет рисунков для записи</source>
        <translation>No images to write</translation>
    </message>
</context>
<context>
    <name>PropertiesEditor</name>
    <message>
        <source>%1: %2 x %3</source>
        <translation>%1: %2 x %3</translation>
    </message>
    <message>
        <source>%1, картинка %2, без маски</source>
        <translation>%1, picture %2, no mask</translation>
    </message>
    <message>
        <source>%1, картинка %2, маска %3</source>
        <translation>%1, picture %2, mask %3</translation>
    </message>
    <message>
        <source>%1: %2 x %3, новая, из %4</source>
        <translation>%1: %2 x %3, new, from %4</translation>
    </message>
    <message>
        <source>Свойства этого файла не меняются</source>
        <translation>The properties of this file are not changed here</translation>
    </message>
    <message>
        <source>UID — от одной до восьми шестнадцатеричных цифр, не ноль: «%1»</source>
        <translation>A UID is one to eight hex digits, not zero: “%1”</translation>
    </message>
    <message>
        <source>Языка с кодом %1 нет</source>
        <translation>There is no language with code %1</translation>
    </message>
    <message>
        <source>Подпись на языке %1 уже есть: выберите её и измените</source>
        <translation>There is a caption in %1 already: select it and change it</translation>
    </message>
    <message>
        <source>Подпись пуста</source>
        <translation>The caption is empty</translation>
    </message>
    <message>
        <source>В файле EPOC R5 подписи 8-битные (кодовая страница 1252), а знака «%1» в ней нет</source>
        <translation>An EPOC R5 file holds 8-bit captions (code page 1252), which has no “%1”</translation>
    </message>
    <message>
        <source>Подпись длиннее %1 знаков</source>
        <translation>The caption is longer than %1 characters</translation>
    </message>
    <message>
        <source>Не выбрана подпись</source>
        <translation>No caption is selected</translation>
    </message>
    <message>
        <source>Тип данных не указан</source>
        <translation>No data type is given</translation>
    </message>
    <message>
        <source>Тип данных — 8-битный текст: знака «%1» в нём быть не может</source>
        <translation>A data type is 8-bit text: it cannot hold “%1”</translation>
    </message>
    <message>
        <source>Тип данных длиннее %1 знаков</source>
        <translation>The data type is longer than %1 characters</translation>
    </message>
    <message>
        <source>Не выбран тип данных</source>
        <translation>No data type is selected</translation>
    </message>
    <message>
        <source>Картинка %1 — %2 x %3, а иконка не больше %4 x %4</source>
        <translation>The picture %1 is %2 x %3, and an icon is at most %4 x %4</translation>
    </message>
    <message>
        <source>Не выбрана иконка</source>
        <translation>No icon is selected</translation>
    </message>
</context>
<context>
    <name>QtUserDialogs</name>
    <message>
        <source>В файле «%1» есть несохранённые изменения.</source>
        <translation>&quot;%1&quot; has unsaved changes.</translation>
    </message>
    <message>
        <source>Сохранить их?</source>
        <translation>Do you want to save them?</translation>
    </message>
    <message>
        <source>Файл %1 уже существует.
Заменить его?</source>
        <translation>%1 already exists.
Do you want to replace it?</translation>
    </message>
</context>
<context>
    <name>RoundTripMachine</name>
    <message>
        <source>Графический редактор не выбран: укажите его в настройках.</source>
        <translation>No paint program is chosen: choose one in the settings.</translation>
    </message>
    <message>
        <source>Не удалось создать временную папку для графического редактора.</source>
        <translation>Could not create a temporary folder for the paint program.</translation>
    </message>
    <message>
        <source>Графический редактор не найден: %1</source>
        <translation>Paint program not found: %1</translation>
    </message>
    <message>
        <source>Не удалось записать файл %1</source>
        <translation>Could not write %1</translation>
    </message>
    <message>
        <source>Не удалось запустить графический редактор %1: %2</source>
        <translation>Could not start the paint program %1: %2</translation>
    </message>
    <message>
        <source>Графический редактор завершился, не открыв файл %1.bmp</source>
        <translation>The paint program ended without opening %1.bmp</translation>
    </message>
    <message>
        <source>Файл не найден: %1</source>
        <translation>File not found: %1</translation>
    </message>
    <message>
        <source>Не удалось прочитать рисунок %1: %2</source>
        <translation>Could not read the image %1: %2</translation>
    </message>
</context>
<context>
    <name>ScalableIcons</name>
    <message>
        <source>файл %1 не открыт: %2</source>
        <translation>%1 was not opened: %2</translation>
    </message>
    <message>
        <source>файл больше %1 МБ</source>
        <translation>the file is larger than %1 MB</translation>
    </message>
    <message>
        <source>это не файл масштабируемых иконок</source>
        <translation>it is not a scalable icon file</translation>
    </message>
    <message>
        <source>нет иконки с номером %1</source>
        <translation>there is no icon number %1</translation>
    </message>
</context>
<context>
    <name>StoreRefusal</name>
    <message>
        <source>текст</source>
        <translation>text</translation>
    </message>
    <message>
        <source>рисунок Windows BMP</source>
        <translation>a Windows BMP picture</translation>
    </message>
    <message>
        <source>рисунок PNG</source>
        <translation>a PNG picture</translation>
    </message>
    <message>
        <source>рисунок JPEG</source>
        <translation>a JPEG picture</translation>
    </message>
    <message>
        <source>рисунок GIF</source>
        <translation>a GIF picture</translation>
    </message>
    <message>
        <source>файл иконки (.aif)</source>
        <translation>an icon file (.aif)</translation>
    </message>
    <message>
        <source>масштабируемый файл иконки (.mif)</source>
        <translation>a scalable icon file (.mif)</translation>
    </message>
    <message>
        <source>установочный пакет (.sis)</source>
        <translation>an install package (.sis)</translation>
    </message>
    <message>
        <source>размер записи</source>
        <translation>record size</translation>
    </message>
    <message>
        <source>размер заголовка</source>
        <translation>header size</translation>
    </message>
    <message>
        <source>ширина</source>
        <translation>width</translation>
    </message>
    <message>
        <source>высота</source>
        <translation>height</translation>
    </message>
    <message>
        <source>бит на пиксель</source>
        <translation>bits per pixel</translation>
    </message>
    <message>
        <source>признак цвета</source>
        <translation>colour flag</translation>
    </message>
    <message>
        <source>число цветов палитры</source>
        <translation>palette entries</translation>
    </message>
    <message>
        <source>сжатие</source>
        <translation>compression</translation>
    </message>
    <message>
        <source>UID записи</source>
        <translation>record UID</translation>
    </message>
    <message>
        <source>смещение данных</source>
        <translation>data offset</translation>
    </message>
    <message>
        <source>Ошибка: файл %1 обрезан: он кончается на байте %2, внутри заголовка файла</source>
        <translation>Error: %1 is cut short: it ends at byte %2, inside the file header</translation>
    </message>
    <message>
        <source>Ошибка: файл %1 обрезан: он кончается на байте %2, а список картинок должен начинаться на байте %3</source>
        <translation>Error: %1 is cut short: it ends at byte %2, before its list of pictures at byte %3</translation>
    </message>
    <message>
        <source>Ошибка: файл %1 обрезан: он кончается на байте %2, после %3 из %4 смещений картинок</source>
        <translation>Error: %1 is cut short: it ends at byte %2, after %3 of its %4 picture offsets</translation>
    </message>
    <message>
        <source>Ошибка: файл %1 обрезан: он кончается на байте %2, внутри заголовка картинки %3</source>
        <translation>Error: %1 is cut short: it ends at byte %2, inside the header of picture %3</translation>
    </message>
    <message>
        <source>Ошибка: файл %1 обрезан: он кончается на байте %2, внутри данных картинки %3</source>
        <translation>Error: %1 is cut short: it ends at byte %2, inside the data of picture %3</translation>
    </message>
    <message>
        <source>Ошибка: файл %1 повреждён: в заголовке картинки %2 неверное поле «%3»: %4</source>
        <translation>Error: %1 is damaged: the header of picture %2 has a wrong %3: %4</translation>
    </message>
    <message>
        <source>Ошибка: файл %1 повреждён: в заголовке картинки %2 неверное поле «%3»: %4 вместо %5</source>
        <translation>Error: %1 is damaged: the header of picture %2 has a wrong %3: %4 instead of %5</translation>
    </message>
    <message>
        <source>Ошибка: файл %1 пуст</source>
        <translation>Error: %1 is empty</translation>
    </message>
    <message>
        <source>Ошибка: файл %1 не является файлом Symbian</source>
        <translation>Error: %1 is not a Symbian file</translation>
    </message>
    <message>
        <source>Ошибка: файл %1 не является mbm файлом: это %2</source>
        <translation>Error: %1 is not an mbm file: it is %2</translation>
    </message>
    <message>
        <source>Ошибка: файл %1 не является mbm файлом: его UID%2 равен %3</source>
        <translation>Error: %1 is not an mbm file: its UID%2 is %3</translation>
    </message>
    <message>
        <source>Ошибка: файл %1 повреждён: контрольная сумма его UID равна %2, а должна быть %3</source>
        <translation>Error: %1 is damaged: its UID checksum is %2 where its UIDs give %3</translation>
    </message>
    <message>
        <source>Ошибка: файл %1 повреждён: картинка %2 должна начинаться на байте %3, за концом файла (%4 байт)</source>
        <translation>Error: %1 is damaged: picture %2 is said to start at byte %3, past the end of the file (%4 bytes)</translation>
    </message>
    <message>
        <source>Ошибка: файл %1 повреждён: сжатые данные картинки %2 не дают %3 байт, которые требует её заголовок</source>
        <translation>Error: %1 is damaged: the data of picture %2 does not expand to the %3 bytes its header gives</translation>
    </message>
    <message>
        <source>Ошибка: файл %1 не открыт: картинки %2 и %3 указывают на одну и ту же запись файла, и распаковка повторила бы её</source>
        <translation>Error: %1 was not opened: pictures %2 and %3 name the same record of the file, and unpacking would repeat it</translation>
    </message>
    <message>
        <source>Ошибка: файл %1 не открыт: записи картинок %2 и %3 перекрываются в файле</source>
        <translation>Error: %1 was not opened: the records of pictures %2 and %3 overlap in the file</translation>
    </message>
    <message>
        <source>Ошибка: файл %1 не открыт: картинка %2 размером %3 x %4 больше %5 пикселей, которые открывает редактор</source>
        <translation>Error: %1 was not opened: picture %2 is %3 x %4 pixels, more than the %5 pixels the editor opens</translation>
    </message>
    <message>
        <source>Ошибка: файл %1 не открыт: его картинки заняли бы при распаковке %2 МБ, а допускается не больше %3 МБ</source>
        <translation>Error: %1 was not opened: its pictures would unpack to %2 MB of working files, more than the %3 MB allowed</translation>
    </message>
    <message>
        <source>Ошибка: не удалось прочитать файл %1: %2</source>
        <translation>Error: could not read %1: %2</translation>
    </message>
    <message>
        <source>%1 — ROM-образ; он сохраняется как обычный mbm файл</source>
        <translation>%1 is a ROM image; it is saved as an ordinary mbm file</translation>
    </message>
    <message>
        <source>%1 — экспортированный mbm файл (второй UID 0x1000008A); он сохраняется как обычный mbm файл</source>
        <translation>%1 is an exported mbm file (second UID 0x1000008A); it is saved as an ordinary mbm file</translation>
    </message>
</context>
<context>
    <name>WorkspaceContext</name>
    <message>
        <source>%1 открыт только для чтения: %2</source>
        <translation>%1 is open read-only: %2</translation>
    </message>
</context>
<context>
    <name>WorkspaceRules</name>
    <message>
        <source>    Картинка номер  -  %1</source>
        <translation>    Picture number  -  %1</translation>
    </message>
</context>
<context>
    <name>pixmora::AboutWindow</name>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Редактор иконок Symbian OS (*.aif, *.mbm).
Авторы: Pixmora team.</source>
        <translation>Symbian OS icon editor (*.aif, *.mbm).
Authors: Pixmora team.</translation>
    </message>
    <message>
        <source>Еще раз большое спасибо соавторам:</source>
        <translation>Once more, many thanks to our co-authors:</translation>
    </message>
    <message>
        <source>всей команде Pixmora team</source>
        <translation>the whole Pixmora team</translation>
    </message>
    <message>
        <source>за оказанную помощь при создании программы.</source>
        <translation>for their help in making the program.</translation>
    </message>
    <message>
        <source>Техническая поддержка программы на сайте</source>
        <translation>Technical support on the website</translation>
    </message>
    <message>
        <source>Справка по программе</source>
        <translation>Help for the program</translation>
    </message>
</context>
<context>
    <name>pixmora::DonorTransfers</name>
    <message>
        <source>Картинка или маска пары %1 не загружена</source>
        <translation>The picture or mask of pair %1 is not loaded</translation>
    </message>
    <message>
        <source>
Загрузка %1</source>
        <translation>
Loading %1</translation>
    </message>
    <message>
        <source>%1 загружен</source>
        <translation>%1 loaded</translation>
    </message>
    <message>
        <source>Автоуменьшение до %1 х %1</source>
        <translation>Reduced to %1 x %1</translation>
    </message>
    <message>
        <source>Размер не изменен</source>
        <translation>Size unchanged</translation>
    </message>
    <message>
        <source>Маска взята из альфа-канала</source>
        <translation>Mask taken from the alpha channel</translation>
    </message>
    <message>
        <source>
Сохраняю %1</source>
        <translation>
Saving %1</translation>
    </message>
    <message>
        <source>Ошибка!</source>
        <translation>Error!</translation>
    </message>
    <message>
        <source>Нет картинки для сохранения</source>
        <translation>No picture to save</translation>
    </message>
    <message>
        <source>%1 сохранен</source>
        <translation>%1 saved</translation>
    </message>
    <message>
        <source>Не удалось записать %1: %2</source>
        <translation>Could not write %1: %2</translation>
    </message>
    <message>
        <source>картинка не заменяется</source>
        <translation>the picture cannot be replaced</translation>
    </message>
    <message>
        <source>маска не заменяется</source>
        <translation>the mask cannot be replaced</translation>
    </message>
    <message>
        <source>картинка и маска не меняются местами</source>
        <translation>the picture and the mask cannot be swapped</translation>
    </message>
</context>
<context>
    <name>pixmora::EditorController</name>
    <message>
        <source>Язык сменится при следующем запуске программы</source>
        <translation>The language changes the next time the program starts</translation>
    </message>
    <message>
        <source>внешний редактор не запускается</source>
        <translation>the paint program is not started</translation>
    </message>
</context>
<context>
    <name>pixmora::FileCommands</name>
    <message>
        <source>Загрузить иконку</source>
        <translation>Open icon</translation>
    </message>
    <message>
        <source>Загрузить файл</source>
        <translation>Open file</translation>
    </message>
    <message>
        <source>Файл «%1» не найден и убран из списка недавних файлов</source>
        <translation>File &quot;%1&quot; was not found and is removed from the recent files</translation>
    </message>
    <message>
        <source>Нет открытого файла иконки: иконку сохранить не из чего</source>
        <translation>No icon file is open: there is nothing to build an icon file from</translation>
    </message>
    <message>
        <source>Сохранить иконку (UID и подписи из %1)</source>
        <translation>Save icon (UIDs and captions from %1)</translation>
    </message>
    <message>
        <source>Сохранить иконку</source>
        <translation>Save icon</translation>
    </message>
    <message>
        <source>
UID и подписи иконки берутся из %1</source>
        <translation>
The icon file takes its UIDs and captions from %1</translation>
    </message>
    <message>
        <source>Нет открытого файла: сохранять нечего</source>
        <translation>No file is open: there is nothing to save</translation>
    </message>
    <message>
        <source>В открытом файле нет картинок: mbm файл без картинок не сохраняется</source>
        <translation>The open file has no pictures: an mbm file without pictures is not saved</translation>
    </message>
    <message>
        <source>Сохранить файл</source>
        <translation>Save file</translation>
    </message>
    <message>
        <source>Иконка %1: картинка %2 х %3, а маска %4 х %5. Сделайте их одного размера.</source>
        <translation>Icon %1: the picture is %2 x %3 but the mask %4 x %5. Make them the same size.</translation>
    </message>
    <message>
        <source>Загрузить масштабируемые иконки</source>
        <translation>Open scalable icons</translation>
    </message>
    <message>
        <source>Открываются только файлы .aif, .abw, .acw, .mbm, .mbw, .mcl и .mif: %1</source>
        <translation>Only .aif, .abw, .acw, .mbm, .mbw, .mcl and .mif files can be opened: %1</translation>
    </message>
    <message>
        <source>
Загрузка файла %1</source>
        <translation>
Loading file %1</translation>
    </message>
    <message>
        <source>Ошибка: %1</source>
        <translation>Error: %1</translation>
    </message>
    <message>
        <source>Иконок: %1</source>
        <translation>Icons: %1</translation>
    </message>
    <message>
        <source>Иконка %1: %2</source>
        <translation>Icon %1: %2</translation>
    </message>
    <message>
        <source>%1 открыт только для чтения: правка и сохранение файлов .mif пока недоступны</source>
        <translation>%1 is open read-only: .mif files cannot be edited or saved yet</translation>
    </message>
    <message>
        <source>он не сохраняется</source>
        <translation>it cannot be saved</translation>
    </message>
</context>
<context>
    <name>pixmora::IconFileCommands</name>
    <message>
        <source>Свойства есть только у открытого файла иконки (.aif)</source>
        <translation>Only an open icon file (.aif) has properties</translation>
    </message>
    <message>
        <source>Свойства этого файла не меняются: %1</source>
        <translation>The properties of this file are not changed here: %1</translation>
    </message>
    <message>
        <source>Иконки не переставляются: их можно только убрать или добавить в конец</source>
        <translation>Icons are not reordered: they can only be removed, or added at the end</translation>
    </message>
    <message>
        <source>Не удалось переименовать рабочий файл %1</source>
        <translation>Could not rename the working file %1</translation>
    </message>
</context>
<context>
    <name>pixmora::IconPropertiesDialog</name>
    <message>
        <source>Свойства файла иконки</source>
        <translation>Icon file properties</translation>
    </message>
    <message>
        <source>Приложение</source>
        <translation>Application</translation>
    </message>
    <message>
        <source>UID приложения:</source>
        <translation>Application UID:</translation>
    </message>
    <message>
        <source>Подписи</source>
        <translation>Captions</translation>
    </message>
    <message>
        <source>Добавить</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Изменить</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>Убрать</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Приложение в системе</source>
        <translation>Application in the system</translation>
    </message>
    <message>
        <source>Скрыто (нет в списке приложений)</source>
        <translation>Hidden (not in the list of applications)</translation>
    </message>
    <message>
        <source>Создаёт новые файлы</source>
        <translation>Makes new files</translation>
    </message>
    <message>
        <source>Встраивание:</source>
        <translation>Embedding:</translation>
    </message>
    <message>
        <source>Типы данных</source>
        <translation>Data types</translation>
    </message>
    <message>
        <source>Иконки: картинка и маска</source>
        <translation>Icons: picture and mask</translation>
    </message>
    <message>
        <source>Добавить из картинки...</source>
        <translation>Add from a picture...</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <translation>%1 — %2</translation>
    </message>
    <message>
        <source>Картинка новой иконки</source>
        <translation>Picture of the new icon</translation>
    </message>
</context>
<context>
    <name>pixmora::InstanceServer</name>
    <message>
        <source>следующие запуски не смогут передать этому редактору свой файл: нет личной папки для сокета</source>
        <translation>later starts cannot hand their file to this editor: no private folder for the socket</translation>
    </message>
    <message>
        <source>следующие запуски не смогут передать этому редактору свой файл: %1</source>
        <translation>later starts cannot hand their file to this editor: %1</translation>
    </message>
    <message>
        <source>уже запущенный редактор не ответил за %1 с</source>
        <translation>the editor already running did not answer within %1 s</translation>
    </message>
    <message>
        <source>файл %1 не открыт: уже запущенный редактор не ответил за %2 с</source>
        <translation>%1 was not opened: the editor already running did not answer within %2 s</translation>
    </message>
</context>
<context>
    <name>pixmora::MainWindow</name>
    <message>
        <source>Меню</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Загрузить</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Иконку (*.aif)</source>
        <translation>Icon (*.aif)</translation>
    </message>
    <message>
        <source>Картинку (*.bmp)</source>
        <translation>Picture (*.bmp)</translation>
    </message>
    <message>
        <source>Маску (*.bmp)</source>
        <translation>Mask (*.bmp)</translation>
    </message>
    <message>
        <source>Файл (*.mbm)</source>
        <translation>File (*.mbm)</translation>
    </message>
    <message>
        <source>Экспорт иконки в PNG...</source>
        <translation>Export icon as PNG...</translation>
    </message>
    <message>
        <source>Экспорт всех в PNG...</source>
        <translation>Export all as PNG...</translation>
    </message>
    <message>
        <source>Просмотр</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Недавние файлы</source>
        <translation>Recent files</translation>
    </message>
    <message>
        <source>Настройки</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>  Выход</source>
        <translation>  Exit</translation>
    </message>
    <message>
        <source>Инфо</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Загрузить иконку (*.aif)</source>
        <translation>Open icon (*.aif)</translation>
    </message>
    <message>
        <source>Сохранить иконку (*.aif)</source>
        <translation>Save icon (*.aif)</translation>
    </message>
    <message>
        <source>Загрузить картинку (*.bmp)</source>
        <translation>Open picture (*.bmp)</translation>
    </message>
    <message>
        <source>Сохранить картинку (*.bmp)</source>
        <translation>Save picture (*.bmp)</translation>
    </message>
    <message>
        <source>Загрузить маску (*.bmp)</source>
        <translation>Open mask (*.bmp)</translation>
    </message>
    <message>
        <source>Сохранить маску (*.bmp)</source>
        <translation>Save mask (*.bmp)</translation>
    </message>
    <message>
        <source>Загрузить файл (*.mbm)</source>
        <translation>Open file (*.mbm)</translation>
    </message>
    <message>
        <source>Сохранить файл (*.mbm)</source>
        <translation>Save file (*.mbm)</translation>
    </message>
    <message>
        <source>Содержание mbm файла</source>
        <translation>Contents of the mbm file</translation>
    </message>
    <message>
        <source>Битность рисунков mbm файла</source>
        <translation>Colour depth of the mbm file&apos;s pictures</translation>
    </message>
    <message>
        <source>Картинка файла иконки</source>
        <translation>Picture of the icon file</translation>
    </message>
    <message>
        <source>Маска файла иконки</source>
        <translation>Mask of the icon file</translation>
    </message>
    <message>
        <source>Область редактирования картинки (донорная картинка)</source>
        <translation>Picture editing area (donor picture)</translation>
    </message>
    <message>
        <source>Область редактирования маски (донорная маска)</source>
        <translation>Mask editing area (donor mask)</translation>
    </message>
    <message>
        <source>Скопировать картинку в донорную часть</source>
        <translation>Copy the picture to the donor area</translation>
    </message>
    <message>
        <source>Скопировать донорную картинку в основную</source>
        <translation>Copy the donor picture back to the file</translation>
    </message>
    <message>
        <source>Скопировать маску в донорную часть</source>
        <translation>Copy the mask to the donor area</translation>
    </message>
    <message>
        <source>Скопировать донорную маску в основную</source>
        <translation>Copy the donor mask back to the file</translation>
    </message>
    <message>
        <source>Замена местами основной иконки с маской</source>
        <translation>Swap the picture and its mask</translation>
    </message>
    <message>
        <source>Создать донорную маску из донорной картинки</source>
        <translation>Make the donor mask from the donor picture</translation>
    </message>
    <message>
        <source>Создать донорную маску (тип Nokia) из донорной картинки</source>
        <translation>Make a Nokia-style donor mask from the donor picture</translation>
    </message>
    <message>
        <source>Поле для изменения размера
выделенной картинки</source>
        <translation>Change the size
of the selected picture</translation>
    </message>
    <message>
        <source>Ширина картинки</source>
        <translation>Picture width</translation>
    </message>
    <message>
        <source>Высота картинки</source>
        <translation>Picture height</translation>
    </message>
    <message>
        <source>Х</source>
        <translation>x</translation>
    </message>
    <message>
        <source>Увеличить ширину картинки</source>
        <translation>Widen the picture</translation>
    </message>
    <message>
        <source>Уменьшить ширину картинки</source>
        <translation>Narrow the picture</translation>
    </message>
    <message>
        <source>Увеличить высоту картинки</source>
        <translation>Heighten the picture</translation>
    </message>
    <message>
        <source>Уменьшить высоту картинки</source>
        <translation>Lower the picture</translation>
    </message>
    <message>
        <source>Эффект прозрачности</source>
        <translation>Transparency effect</translation>
    </message>
    <message>
        <source>Установка эффекта прозрачности</source>
        <translation>Make the mask a little transparent</translation>
    </message>
    <message>
        <source>Настройка глубины сглаживания краев</source>
        <translation>How deep the mask edges are smoothed</translation>
    </message>
    <message>
        <source>Информационная панель</source>
        <translation>Information panel</translation>
    </message>
    <message>
        <source>Monochrome 1 Bpp</source>
        <translation>Monochrome 1 Bpp</translation>
    </message>
    <message>
        <source>Monochrome 2 Bpp</source>
        <translation>Monochrome 2 Bpp</translation>
    </message>
    <message>
        <source>Monochrome 4 Bpp</source>
        <translation>Monochrome 4 Bpp</translation>
    </message>
    <message>
        <source>Monochrome 8 Bpp</source>
        <translation>Monochrome 8 Bpp</translation>
    </message>
    <message>
        <source>Colour 4 Bpp</source>
        <translation>Colour 4 Bpp</translation>
    </message>
    <message>
        <source>Colour 8 Bpp</source>
        <translation>Colour 8 Bpp</translation>
    </message>
    <message>
        <source>Colour 12 Bpp</source>
        <translation>Colour 12 Bpp</translation>
    </message>
    <message>
        <source>Colour 16 Bpp</source>
        <translation>Colour 16 Bpp</translation>
    </message>
    <message>
        <source>Colour 24 Bpp</source>
        <translation>Colour 24 Bpp</translation>
    </message>
    <message>
        <source>Colour 32 Bpp</source>
        <translation>Colour 32 Bpp</translation>
    </message>
    <message>
        <source>Colour 32 Bpp + alpha</source>
        <translation>Colour 32 Bpp + alpha</translation>
    </message>
    <message>
        <source>Сохранить иконку (*.aif): UID и подписи из %1</source>
        <translation>Save icon (*.aif): UIDs and captions from %1</translation>
    </message>
    <message>
        <source>Масштабируемые иконки (*.mif)</source>
        <translation>Scalable icons (*.mif)</translation>
    </message>
    <message>
        <source>Экспорт иконки в SVG...</source>
        <translation>Export icon as SVG...</translation>
    </message>
    <message>
        <source>Загрузить масштабируемые иконки (*.mif)</source>
        <translation>Open scalable icons (*.mif)</translation>
    </message>
    <message>
        <source>%1 (только чтение)</source>
        <translation>%1 (read-only)</translation>
    </message>
    <message>
        <source>Новый файл иконки</source>
        <translation>New icon file</translation>
    </message>
    <message>
        <source>Свойства файла иконки</source>
        <translation>Icon file properties</translation>
    </message>
    <message>
        <source>Свойства есть только у открытого файла иконки (.aif)</source>
        <translation>Only an open icon file (.aif) has properties</translation>
    </message>
</context>
<context>
    <name>pixmora::NewIconFileDialog</name>
    <message>
        <source>Новый файл иконки</source>
        <translation>New icon file</translation>
    </message>
    <message>
        <source>Приложение</source>
        <translation>Application</translation>
    </message>
    <message>
        <source>UID приложения:</source>
        <translation>Application UID:</translation>
    </message>
    <message>
        <source>Подпись:</source>
        <translation>Caption:</translation>
    </message>
    <message>
        <source>Язык подписи:</source>
        <translation>Caption language:</translation>
    </message>
    <message>
        <source>Unicode (Symbian OS 6 — 8, Series 60, UIQ)</source>
        <translation>Unicode (Symbian OS 6 to 8, Series 60, UIQ)</translation>
    </message>
    <message>
        <source>EPOC R5, 8-битный текст (Psion, Series 5)</source>
        <translation>EPOC R5, 8-bit text (Psion, Series 5)</translation>
    </message>
    <message>
        <source>Вид файла:</source>
        <translation>Kind of file:</translation>
    </message>
    <message>
        <source>Иконка</source>
        <translation>Icon</translation>
    </message>
    <message>
        <source>%1 x %2 — %3</source>
        <translation>%1 x %2 — %3</translation>
    </message>
    <message>
        <source>Другой размер</source>
        <translation>Another size</translation>
    </message>
    <message>
        <source>Размер:</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>Пустая: белая картинка, непрозрачная маска</source>
        <translation>Blank: a white picture, an opaque mask</translation>
    </message>
    <message>
        <source>Из картинки (PNG с прозрачностью и другие):</source>
        <translation>From a picture (PNG with transparency, and others):</translation>
    </message>
    <message>
        <source>Обзор...</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>Картинка новой иконки</source>
        <translation>Picture of the new icon</translation>
    </message>
    <message>
        <source>Выберите файл картинки</source>
        <translation>Choose a picture file</translation>
    </message>
</context>
<context>
    <name>pixmora::PipelineController</name>
    <message>
        <source>Ошибка: не удалось запустить %1</source>
        <translation>Error: could not start %1</translation>
    </message>
    <message>
        <source>Ошибка: не удалось запустить %1: %2</source>
        <translation>Error: could not start %1: %2</translation>
    </message>
    <message>
        <source>Ошибка: %1 завершился аварийно</source>
        <translation>Error: %1 crashed</translation>
    </message>
    <message>
        <source>Ошибка: %1 завершился с кодом %2</source>
        <translation>Error: %1 ended with code %2</translation>
    </message>
    <message>
        <source>
Загрузка файла %1</source>
        <translation>
Loading file %1</translation>
    </message>
    <message>
        <source>Ошибка: не удалось скопировать файл %1: %2</source>
        <translation>Error: could not copy %1: %2</translation>
    </message>
    <message>
        <source>Запуск Tessaro.exe</source>
        <translation>Running Tessaro.exe</translation>
    </message>
    <message>
        <source>Запуск bmconv.exe</source>
        <translation>Running bmconv.exe</translation>
    </message>
    <message>
        <source>Ошибка: не удалось создать папку PictureTemp</source>
        <translation>Error: could not create the PictureTemp folder</translation>
    </message>
    <message>
        <source>
Сохраняю файл %1.mbm</source>
        <translation>
Saving file %1.mbm</translation>
    </message>
    <message>
        <source>
Сохраняю файл %1.aif</source>
        <translation>
Saving file %1.aif</translation>
    </message>
    <message>
        <source>Ошибка: не удалось записать файл bmplistpac.txt: %1</source>
        <translation>Error: could not write bmplistpac.txt: %1</translation>
    </message>
    <message>
        <source>Запаковка mbm файла</source>
        <translation>Packing the mbm file</translation>
    </message>
    <message>
        <source>Ошибка: %1 не создал файл %2</source>
        <translation>Error: %1 did not create %2</translation>
    </message>
    <message>
        <source>Ошибка: не удалось прочитать список картинок bmconv: %1</source>
        <translation>Error: could not read the bmconv picture listing: %1</translation>
    </message>
    <message>
        <source>В mbm файле нет картинок</source>
        <translation>The mbm file has no pictures</translation>
    </message>
    <message>
        <source>Ошибка: не удалось записать файл UnpackMbm.txt: %1</source>
        <translation>Error: could not write UnpackMbm.txt: %1</translation>
    </message>
    <message>
        <source>Распаковка mbm файла</source>
        <translation>Unpacking the mbm file</translation>
    </message>
    <message>
        <source>Распаковка завершена</source>
        <translation>Unpacking done</translation>
    </message>
    <message>
        <source>Запаковка mbm завершена</source>
        <translation>Packing done</translation>
    </message>
    <message>
        <source>Неизмененные картинки взяты из открытого файла</source>
        <translation>Unchanged pictures taken from the open file</translation>
    </message>
    <message>
        <source>%1.mbm сохранен</source>
        <translation>%1.mbm saved</translation>
    </message>
    <message>
        <source>Файл %1.aif сохранен</source>
        <translation>File %1.aif saved</translation>
    </message>
    <message>
        <source>Mbm файл создан</source>
        <translation>Mbm file created</translation>
    </message>
    <message>
        <source>Не удалось сохранить файл %1: %2</source>
        <translation>Could not save %1: %2</translation>
    </message>
    <message>
        <source>Ошибка: %1</source>
        <translation>Error: %1</translation>
    </message>
    <message>
        <source>Ошибка: не удалось записать альфа-канал: %1</source>
        <translation>Error: could not write the alpha channel: %1</translation>
    </message>
    <message>
        <source>Ошибка: не удалось создать файл %1: %2</source>
        <translation>Error: could not create %1: %2</translation>
    </message>
    <message>
        <source>Ошибка: в открытом файле нет картинок: mbm файл без картинок не сохраняется</source>
        <translation>Error: the open file has no pictures: an mbm file without pictures is not saved</translation>
    </message>
    <message>
        <source>Ошибка: не удалось записать файл %1: %2</source>
        <translation>Error: could not write %1: %2</translation>
    </message>
    <message>
        <source>Запуск aiftool</source>
        <translation>Running aiftool</translation>
    </message>
    <message>
        <source>Ошибка: не удалось обновить рабочую копию %1: %2</source>
        <translation>Error: could not update the working copy %1: %2</translation>
    </message>
    <message>
        <source>
Создаю файл иконки %1</source>
        <translation>
Making icon file %1</translation>
    </message>
    <message>
        <source>Файл иконки %1 собран</source>
        <translation>Icon file %1 built</translation>
    </message>
</context>
<context>
    <name>pixmora::PngExports</name>
    <message>
        <source>Ошибка!</source>
        <translation>Error!</translation>
    </message>
    <message>
        <source>Нет выбранной иконки для экспорта</source>
        <translation>No icon is selected for export</translation>
    </message>
    <message>
        <source>
Экспорт %1</source>
        <translation>
Exporting %1</translation>
    </message>
    <message>
        <source>%1 сохранен</source>
        <translation>%1 saved</translation>
    </message>
    <message>
        <source>Нет открытого файла для экспорта</source>
        <translation>No open file to export</translation>
    </message>
    <message>
        <source>
Экспорт всех иконок в %1</source>
        <translation>
Exporting all icons to %1</translation>
    </message>
    <message>
        <source>%1 из %2: %3</source>
        <translation>%1 of %2: %3</translation>
    </message>
    <message>
        <source>Записано файлов: %1</source>
        <translation>Files written: %1</translation>
    </message>
    <message>
        <source>Иконка %1: %2</source>
        <translation>Icon %1: %2</translation>
    </message>
</context>
<context>
    <name>pixmora::PreviewWindow</name>
    <message>
        <source>Просмотр</source>
        <translation>Preview</translation>
    </message>
</context>
<context>
    <name>pixmora::ProcessLauncher</name>
    <message>
        <source>программа не найдена</source>
        <translation>program not found</translation>
    </message>
</context>
<context>
    <name>pixmora::Selection</name>
    <message>
        <source>Иконка %1: %2</source>
        <translation>Icon %1: %2</translation>
    </message>
    <message>
        <source>глубина не меняется</source>
        <translation>the depth cannot be changed</translation>
    </message>
</context>
<context>
    <name>pixmora::SettingsDialog</name>
    <message>
        <source>Выбор графического редактора</source>
        <translation>Choose a paint program</translation>
    </message>
    <message>
        <source>обзор</source>
        <translation>browse</translation>
    </message>
    <message>
        <source>Настройки  создания иконок</source>
        <translation>Icon making settings</translation>
    </message>
    <message>
        <source>Исправленная палитра</source>
        <translation>Corrected palette</translation>
    </message>
    <message>
        <source>Подключить дополнительную палитру
позволяющую избежать глюков с цветами</source>
        <translation>Use an extra palette
that keeps colours from going wrong</translation>
    </message>
    <message>
        <source>Эффект прозрачности</source>
        <translation>Transparency effect</translation>
    </message>
    <message>
        <source>Установка эффекта прозрачности</source>
        <translation>Make the mask a little transparent</translation>
    </message>
    <message>
        <source>Увеличивать маленькие картинки</source>
        <translation>Enlarge small pictures</translation>
    </message>
    <message>
        <source>Показывать маленькие картинки увеличенными
в целое число раз</source>
        <translation>Show small pictures enlarged
by a whole factor</translation>
    </message>
    <message>
        <source>Настройка глубины сглаживания краев</source>
        <translation>How deep the mask edges are smoothed</translation>
    </message>
    <message>
        <source>Ограничение
     размера</source>
        <translation>    Size
    limit</translation>
    </message>
    <message>
        <source>Максимальный размер донорных
картинок (маски и иконки)</source>
        <translation>The largest size of donor
pictures (masks and icons)</translation>
    </message>
    <message>
        <source>Выбор максимального размера
донорных картинок (маски и иконки)</source>
        <translation>Choose the largest size of
donor pictures (masks and icons)</translation>
    </message>
    <message>
        <source>97х97</source>
        <translation>97x97</translation>
    </message>
    <message>
        <source>208х208</source>
        <translation>208x208</translation>
    </message>
    <message>
        <source>Язык:</source>
        <translation>Language:</translation>
    </message>
    <message>
        <source>Язык программы: меняется при следующем запуске</source>
        <translation>The program&apos;s language: changes at the next start</translation>
    </message>
    <message>
        <source>Автоматически</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>Настройки  (%1)</source>
        <translation>Settings  (%1)</translation>
    </message>
    <message>
        <source>  Сглаживаемых краев = %1</source>
        <translation>  Edges to smooth = %1</translation>
    </message>
    <message>
        <source>Не сглаживать края маски</source>
        <translation>No edge smoothing</translation>
    </message>
</context>
<context>
    <name>pixmora::SizeStepper</name>
    <message>
        <source>размер картинки не меняется</source>
        <translation>the picture&apos;s size cannot be changed</translation>
    </message>
</context>
<context>
    <name>pixmora::SvgExport</name>
    <message>
        <source>Нет выбранной векторной иконки для экспорта в SVG</source>
        <translation>No vector icon is selected to export as SVG</translation>
    </message>
    <message>
        <source>
Экспорт %1</source>
        <translation>
Exporting %1</translation>
    </message>
    <message>
        <source>Ошибка!</source>
        <translation>Error!</translation>
    </message>
    <message>
        <source>%1 сохранен</source>
        <translation>%1 saved</translation>
    </message>
</context>
</TS>
