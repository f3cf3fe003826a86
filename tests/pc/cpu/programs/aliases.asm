; Long Linux names as a program sees them: opens a file and a file in a
; folder by their aliases, finds a file by a pattern in the aliased folder
; and one by an FCB search, enters the folder and tells the current folder,
; and creates a file under a name longer than 8.3, which DOS cuts.
        org 100h
        mov dx, longFile
        call typeFile
        mov dx, fileInFolder
        call typeFile
        mov ah, 4Eh             ; the DTA is PSP:80h
        xor cx, cx
        mov dx, pattern
        int 21h
        jc .notFound
        mov si, 80h + 1Eh
        call printName
.notFound:
        mov ah, 11h             ; FCB search: the found entry's FCB goes to the DTA
        mov dx, fcb
        int 21h
        or al, al
        jnz .noFcbMatch
        mov byte [80h + 12], 0  ; its name is the 11 characters from DTA+1
        mov si, 80h + 1
        call printName
.noFcbMatch:
        mov ah, 3Bh
        mov dx, folder
        int 21h
        mov ah, 47h
        xor dl, dl
        mov si, current + 1
        int 21h
        mov si, current
        call printName
        mov ah, 3Bh
        mov dx, root
        int 21h
        mov ah, 3Ch
        xor cx, cx
        mov dx, tooLong
        int 21h
        jc .done
        mov bx, ax
        mov ah, 40h
        mov cx, 4
        mov dx, made
        int 21h
        mov ah, 3Eh
        int 21h
.done:
        mov ax, 4C00h
        int 21h

; Writes the file named at DS:DX to standard output, or "?" when it cannot
; be opened.
typeFile:
        mov ax, 3D00h
        int 21h
        jc .missing
        mov bx, ax
        mov ah, 3Fh
        mov cx, 128
        mov dx, buffer
        int 21h
        mov cx, ax
        push bx
        mov ah, 40h
        mov bx, 1
        int 21h
        pop bx
        mov ah, 3Eh
        int 21h
        ret
.missing:
        mov dl, '?'
        mov ah, 02h
        int 21h
        ret

; Writes the name at DS:SI, ended by 0, and a new line.
printName:
        lodsb
        or al, al
        jz .end
        mov dl, al
        mov ah, 02h
        int 21h
        jmp printName
.end:
        mov dl, 13
        int 21h
        mov dl, 10
        int 21h
        ret

longFile     db "LONGFI~1.TXT", 0
fileInFolder db "C:\MYDOCU~1\ANNUAL~1.TEX", 0
pattern      db "MYDOCU~1\*.TEX", 0
folder       db "mydocu~1", 0
root         db "\", 0
tooLong      db "longfilename.text", 0
made         db "made"
fcb          db 0, "LONGFI?1TXT"
             times 25 db 0
current      db "\"
             times 65 db 0
buffer:
